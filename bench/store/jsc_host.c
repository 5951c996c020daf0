/* Runs the bundled save-cost benchmark in JavaScriptCore, the engine of the desktop shell's web view, through its
 * C API. Usage: jsc_host [--no-gc] bundle.js. Provides the `jscHost` global the benchmark's host module reads;
 * BENCH_ROUNDS in the environment sets the number of rounds, --no-gc leaves collections to the engine. The benchmark never waits, so the timer functions the store calls
 * are stubs that never fire. */
#include <JavaScriptCore/JavaScript.h>
#include <jsc/jsc.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

/* Exported by the library, declared only in a private header: a full, synchronous collection. */
extern void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

static int exit_code = 3; /* stays 3 when the script never reports */
/* Cleared by --no-gc, and also shown to the script as jscHost.collects. */
static bool collects = true;

/* Milliseconds with a fraction from the monotonic clock, so setting the wall clock cannot distort
   an interval. The starting point is arbitrary: subtract two readings. */
static JSValueRef host_now(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc, const JSValueRef argv[],
                           JSValueRef *exception) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return JSValueMakeNumber(ctx, (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6);
}

/* Counts the minor faults of the whole process since it started, so a step's cost is the
   difference between two calls. */
static JSValueRef host_page_faults(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc,
                                   const JSValueRef argv[], JSValueRef *exception) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return JSValueMakeNumber(ctx, (double)usage.ru_minflt);
}

/* With --no-gc this does nothing and still returns undefined, so the script can call it in either
   mode. */
static JSValueRef host_gc(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc, const JSValueRef argv[],
                          JSValueRef *exception) {
  if (collects) JSSynchronousGarbageCollectForDebugging(ctx);
  return JSValueMakeUndefined(ctx);
}

/* Converting an object can run its own toString; if that throws, the result is NULL and nothing is
   printed. The maximum size already includes the terminating zero. */
static void print_value(JSContextRef ctx, JSValueRef value, FILE *to) {
  JSStringRef text = JSValueToStringCopy(ctx, value, NULL);
  if (!text) return;
  size_t size = JSStringGetMaximumUTF8CStringSize(text);
  char *buffer = malloc(size);
  JSStringGetUTF8CString(text, buffer, size);
  fputs(buffer, to);
  fputc('\n', to);
  free(buffer);
  JSStringRelease(text);
}

static JSValueRef host_print(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc, const JSValueRef argv[],
                             JSValueRef *exception) {
  if (argc > 0) print_value(ctx, argv[0], stdout);
  return JSValueMakeUndefined(ctx);
}

/* Records the code without stopping the script: statements after the call still run, and a later
   call overwrites the value. Without an argument the code is 0. */
static JSValueRef host_exit(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc, const JSValueRef argv[],
                            JSValueRef *exception) {
  exit_code = argc > 0 ? (int)JSValueToNumber(ctx, argv[0], NULL) : 0;
  return JSValueMakeUndefined(ctx);
}

/* Serves the set and clear functions alike. The constant 1 stands in as a timer handle, and the
   callback passed in is ignored. */
static JSValueRef timer_stub(JSContextRef ctx, JSObjectRef fn, JSObjectRef self, size_t argc, const JSValueRef argv[],
                             JSValueRef *exception) {
  return JSValueMakeNumber(ctx, 1);
}

/* The string made for the key belongs to this function and is released once the property is set. */
static void set(JSContextRef ctx, JSObjectRef on, const char *name, JSValueRef value) {
  JSStringRef key = JSStringCreateWithUTF8CString(name);
  JSObjectSetProperty(ctx, on, key, value, kJSPropertyAttributeNone, NULL);
  JSStringRelease(key);
}

/* One string serves as both the function's own name and the property it is stored under. */
static void set_function(JSContextRef ctx, JSObjectRef on, const char *name, JSObjectCallAsFunctionCallback call) {
  JSStringRef key = JSStringCreateWithUTF8CString(name);
  JSObjectSetProperty(ctx, on, key, JSObjectMakeFunctionWithCallback(ctx, key, call), kJSPropertyAttributeNone, NULL);
  JSStringRelease(key);
}

/* Returns a zero-terminated buffer the caller must free, or NULL when the file cannot be opened.
   The terminator follows the bytes really read, so a short read still ends properly. */
static char *read_file(const char *path) {
  FILE *file = fopen(path, "rb");
  if (!file) return NULL;
  fseek(file, 0, SEEK_END);
  long size = ftell(file);
  rewind(file);
  char *text = malloc((size_t)size + 1);
  size_t got = fread(text, 1, (size_t)size, file);
  fclose(file);
  text[got] = '\0';
  return text;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "--no-gc") == 0) collects = false;
  /* The expected count depends on whether the flag was recognized: "bundle.js" gives 2, "--no-gc
     bundle.js" gives 3, and "other bundle.js" gives 3 while 2 is expected, so usage is printed. */
  if (argc != (collects ? 2 : 3)) {
    fprintf(stderr, "usage: %s [--no-gc] bundle.js\n", argv[0]);
    return 2;
  }
  const char *path = argv[argc - 1];
  char *source = read_file(path);
  if (!source) {
    fprintf(stderr, "jsc_host: cannot read %s\n", path);
    return 2;
  }
  JSGlobalContextRef ctx = JSGlobalContextCreate(NULL);
  JSObjectRef global = JSContextGetGlobalObject(ctx);
  JSObjectRef api = JSObjectMake(ctx, NULL, NULL);
  char engine[64];
  snprintf(engine, sizeof engine, "JavaScriptCore %u.%u.%u", jsc_get_major_version(), jsc_get_minor_version(),
           jsc_get_micro_version());
  JSStringRef engine_text = JSStringCreateWithUTF8CString(engine);
  set(ctx, api, "engine", JSValueMakeString(ctx, engine_text));
  JSStringRelease(engine_text);
  /* The script sees 0 when the variable is absent, and also when its text does not start with a
     number. */
  const char *rounds = getenv("BENCH_ROUNDS");
  set(ctx, api, "rounds", JSValueMakeNumber(ctx, rounds ? atof(rounds) : 0));
  set(ctx, api, "collects", JSValueMakeBoolean(ctx, collects));
  set_function(ctx, api, "now", host_now);
  set_function(ctx, api, "pageFaults", host_page_faults);
  set_function(ctx, api, "collectGarbage", host_gc);
  set_function(ctx, api, "print", host_print);
  set_function(ctx, api, "exit", host_exit);
  set(ctx, global, "jscHost", api);
  /* A bare JavaScriptCore context has no timer functions, so a call to one would throw. They must
     be in place before the script is evaluated. */
  set_function(ctx, global, "setTimeout", timer_stub);
  set_function(ctx, global, "clearTimeout", timer_stub);
  set_function(ctx, global, "setInterval", timer_stub);
  set_function(ctx, global, "clearInterval", timer_stub);

  /* The engine string holds its own copy of the text, so the file buffer can go before evaluation. */
  JSStringRef script = JSStringCreateWithUTF8CString(source);
  free(source);
  JSValueRef exception = NULL;
  /* A syntax error and an uncaught throw both arrive through the exception value; line numbers in
     messages count from 1. */
  JSEvaluateScript(ctx, script, NULL, NULL, 1, &exception);
  JSStringRelease(script);
  /* Overrides whatever code the script reported earlier, so a run that fails after calling exit(0)
     still ends with 1. The value must be printed while the context is alive. */
  if (exception) {
    fputs("jsc_host: ", stderr);
    print_value(ctx, exception, stderr);
    exit_code = 1;
  }
  JSGlobalContextRelease(ctx);
  return exit_code;
}
