// A stand-in for the desktop's notification service on the test's session bus: owns
// org.freedesktop.Notifications, answers Notify with a fresh id and appends each notice as one JSON line
// {"app":…,"summary":…,"body":…} to the file named by its argument. Prints "ready" once it owns the name.
//   notify_daemon NOTICES_FILE
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks each incoming call against this description before on_call runs, so undeclared
// methods and wrong argument types are refused there. The order of Notify's arguments must stay in
// step with the child indexes that on_call reads. The two signals are declared for clients but
// never emitted.
const char* const introspection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

std::string notices_file;
// Starts at 1 because an id of 0 in a Notify call means that no earlier notice is replaced.
guint32 next_id = 1;

std::string json_text(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    // Where char is signed, bytes from 0x80 up would be negative and wrongly count as control
    // characters without this cast.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Six characters and the closing null fit in eight.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
             GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    // "&s" lends a pointer into params instead of copying, so these strings must not be freed or
    // kept after the call.
    g_variant_get_child(params, 0, "&s", &app);
    g_variant_get_child(params, 1, "u", &replaces);
    g_variant_get_child(params, 2, "&s", &icon);
    g_variant_get_child(params, 3, "&s", &summary);
    g_variant_get_child(params, 4, "&s", &body);
    // The file is opened and closed for each notice, before the reply goes out, so a caller that
    // has its reply can already read the line. If opening fails, the call is still answered.
    if (FILE* f = std::fopen(notices_file.c_str(), "a")) {
      std::fprintf(f, "{\"app\":%s,\"summary\":%s,\"body\":%s}\n", json_text(app).c_str(), json_text(summary).c_str(),
                   json_text(body).c_str());
      std::fclose(f);
    }
    // A replacing notice keeps its id and doesn't advance the counter: a first notice gets 1, one
    // replacing 1 gets 1 again, and the next new one gets 2.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", replaces != 0 ? replaces : next_id++));
  } else if (name == "CloseNotification") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "GetCapabilities") {
    const gchar* caps[] = {"body", "actions", nullptr};
    // "^as" reads the array up to its null entry.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else {
    // Only GetServerInformation gets here; another method added to the description needs its own
    // branch, or it would be answered with these four strings.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake-notify", "velora-e2e", "1", "1.2"));
  }
}

const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};

struct Daemon {
  GDBusNodeInfo* info;
  GMainLoop* loop;
};

// GDBus calls this once connected but before it asks for the name, so the object is in place by
// the time clients can find it by that name.
void on_bus(GDBusConnection* connection, const gchar*, gpointer data) {
  auto* daemon = static_cast<Daemon*>(data);
  g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", daemon->info->interfaces[0], &vtable,
                                    nullptr, nullptr, nullptr);
}

void on_name(GDBusConnection*, const gchar*, gpointer) {
  std::printf("ready\n");
  // Standard output to a pipe is buffered in full, so without the flush a waiting test would not
  // see the line.
  std::fflush(stdout);
}

// Also called when there is no bus connection at all, or when the name is lost later on.
void on_lost(GDBusConnection*, const gchar*, gpointer data) {
  std::fprintf(stderr, "notify_daemon: could not own org.freedesktop.Notifications\n");
  g_main_loop_quit(static_cast<Daemon*>(data)->loop);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notify_daemon NOTICES_FILE\n");
    return 2;
  }
  notices_file = argv[1];
  g_autoptr(GDBusNodeInfo) info = g_dbus_node_info_new_for_xml(introspection, nullptr);
  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  // Lives on main's stack, which is enough because the callbacks run inside the loop below.
  Daemon daemon{info, loop};
  guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus,
                               on_name, on_lost, &daemon, nullptr);
  // Only on_lost quits the loop, so getting past this line means failure and the exit status is 1.
  g_main_loop_run(loop);
  g_bus_unown_name(owner);
  return 1;
}
