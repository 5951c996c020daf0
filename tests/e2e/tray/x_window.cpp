// Looks at and acts on a top-level X window by its title, for the end-to-end tests under Xvfb:
//   x_window state TITLE   prints "viewable", "unmapped" or "absent"
//   x_window close TITLE   asks the window to close (WM_DELETE_WINDOW), as a window manager's close button
//   does
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads only _NET_WM_NAME of type UTF8_STRING; a window without it gets an empty title. The length
// of 1024 counts 32-bit units, so at most 4096 bytes are read.
std::string title_of(Display* d, Window w) {
  Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

// Searches depth first, testing a child's own title before its descendants, and returns the first
// match or 0. It has to go below the root's children because a window manager may put a window
// inside a frame of its own.
Window find(Display* d, Window parent, const std::string& title) {
  Window root, up, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    if (title_of(d, children[i]) == title)
      found = children[i];
    else
      found = find(d, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_window state|close TITLE\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  std::string action = argv[1];
  Window w = find(d, DefaultRootWindow(d), argv[2]);
  if (action == "state") {
    XWindowAttributes attributes;
    // A window that is mapped inside an unmapped parent isn't viewable either, and is reported as
    // "unmapped".
    if (!w || !XGetWindowAttributes(d, w, &attributes))
      std::puts("absent");
    else
      std::puts(attributes.map_state == IsViewable ? "viewable" : "unmapped");
    return 0;
  }
  if (!w) {
    std::fprintf(stderr, "no window titled %s\n", argv[2]);
    return 1;
  }
  if (action == "close") {
    XEvent e{};
    // A WM_PROTOCOLS message is only a request: the program that owns the window decides what to
    // do with it. Format 32 is what makes data.l the part that is read.
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, w, False, NoEventMask, &e);
  } else {
    std::fprintf(stderr, "unknown action %s\n", action.c_str());
    return 2;
  }
  // XSendEvent only queues the request; this sends it and waits until the server has handled it.
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
