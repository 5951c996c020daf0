/* Types keys through the display server for the shell benchmarks and says when each one went: reads one key name
 * a line from standard input (an X keysym name such as "a" or "BackSpace"), presses and releases it through XTest
 * and prints the wall clock (CLOCK_REALTIME, in milliseconds with three decimals) of the moment just before the
 * press went, on a line of its own, once the server has taken both. The page's clock is read against the same wall
 * clock, so a key is timed from here. */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

int main(void) {
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "key_sender: no display\n");
    return 1;
  }
  char line[128];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\r\n")] = '\0';
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(line));
    if (code == 0) {
      fprintf(stderr, "key_sender: unknown key %s\n", line);
      return 1;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    printf("%.3f\n", (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6);
    fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
