#include "lib/shell/shell_application.h"

#include <glib-unix.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "common/app_paths.h"
#include "common/file_io.h"
#include "lib/platform/fatal.h"
#include "lib/shell/main_window.h"
#include "lib/shell/quit_paths.h"

namespace velora_crm_lib {

GtkWindow* find_window(shell_application& shell, std::string_view label) {
  if (label == main_window_label) return shell.main_window;
  return nullptr;
}

void show_and_focus(GtkWindow* window) {
  if (window == nullptr) return;
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(window);
}

void show_main_window(shell_application& shell) { show_and_focus(find_window(shell, main_window_label)); }

void request_exit(shell_application& shell, int status) {
  if (shell.exiting) return;
  shell.exiting = true;
  shell.quitting = true;
  shell.exit_status = status;
  if (shell.builder.on_run_event)
    shell.builder.on_run_event(shell, run_event{run_event::kind::exit_requested});
  // Destroying the window disposes of the web view, which hands its last local-storage writes to WebKit's
  // storage process before the process goes.
  if (shell.main_window != nullptr) gtk_widget_destroy(GTK_WIDGET(shell.main_window));
  g_application_quit(G_APPLICATION(shell.app.get()));
}

namespace {

void on_ready(shell_application& shell) {
  auto window = create_main_window(shell);
  if (!window) fatal("Failed to setup app: " + window.error());
  if (shell.builder.on_run_event) shell.builder.on_run_event(shell, run_event{run_event::kind::ready});
  if (shell.builder.setup) {
    if (auto done = shell.builder.setup(shell); !done) fatal("Failed to setup app: " + done.error());
  }
}

void on_activate(GApplication*, gpointer data) {
  auto& shell = *static_cast<shell_application*>(data);
  // A window made while the app ends would outlive its page's last writes.
  if (shell.exiting) return;
  if (shell.main_window == nullptr) {
    on_ready(shell);
    return;
  }
  // A later launch of the executable handed its start over to this process.
  const run_event reopen{run_event::kind::reopen,
                         static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(shell.main_window)))};
  if (shell.builder.on_run_event) {
    shell.builder.on_run_event(shell, reopen);
  } else {
    show_main_window(shell);
  }
}

// The object path GApplication exports for an application id: dots become slashes.
std::string application_object_path() {
  std::string path = "/" + std::string(app_identifier);
  for (char& c : path)
    if (c == '.') c = '/';
  return path;
}

// Asks the app that owns the application id on the session bus to show its window; false when none answers.
bool activate_running_app(GDBusConnection* bus) {
  g_autoptr(GVariant) owner = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", std::string(app_identifier).c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
      5000, nullptr, nullptr);
  gboolean has_owner = FALSE;
  if (owner == nullptr) return false;
  g_variant_get(owner, "(b)", &has_owner);
  if (!has_owner) return false;
  GVariantBuilder platform;
  g_variant_builder_init(&platform, G_VARIANT_TYPE_VARDICT);
  // Lets the running window take the focus from the launcher that started this process.
  if (const char* startup = g_getenv("DESKTOP_STARTUP_ID"); startup != nullptr)
    g_variant_builder_add(&platform, "{sv}", "desktop-startup-id", g_variant_new_string(startup));
  g_autoptr(GVariant) done = g_dbus_connection_call_sync(
      bus, std::string(app_identifier).c_str(), application_object_path().c_str(), "org.freedesktop.Application",
      "Activate", g_variant_new("(a{sv})", &platform), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr,
      nullptr);
  return done != nullptr;
}

// Another process holds the data folder. It shows its window once it is on the session bus; until then (it
// may have started a moment before this one and still be on its way there) this start waits, and it takes
// the folder over when that process ends first. True when this process is now the folder's app.
bool wait_for_folder(shell_application& shell, const std::filesystem::path& folder) {
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    if (bus != nullptr && activate_running_app(bus)) return false;
    auto lock = instance_lock::try_take(folder);
    if (lock.current() != instance_lock::state::busy) {
      shell.folder_lock.emplace(std::move(lock));
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::fputs("Velora CRM is already running on this data folder\n", stderr);
  return false;
}

gboolean on_terminate_signal(gpointer data) {
  quit_after_page_flush(*static_cast<shell_application*>(data), 0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_application(shell_application& shell) {
  // Without this check the toolkit's own start would print a warning and end the process with status 1.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    fatal_line(display == nullptr && wayland == nullptr
                   ? "Velora CRM cannot start: no display is set (DISPLAY or WAYLAND_DISPLAY)"
                   : std::string("Velora CRM cannot start: cannot open the display ") +
                         (display != nullptr ? display : wayland));
  }
  // One app per data folder, decided before any window exists: the session bus alone cannot tell, since a
  // start that reaches it first is not always the one that started first.
  const std::filesystem::path folder = app_data_dir();
  (void)files::make_private_dir(folder, true);
  shell.folder_lock.emplace(instance_lock::try_take(folder));
  if (shell.folder_lock->current() == instance_lock::state::busy) {
    shell.folder_lock.reset();
    if (!wait_for_folder(shell, folder)) return 0;
  }

  shell.app = gobject_ref<GtkApplication>::adopt(
      gtk_application_new(std::string(app_identifier).c_str(), G_APPLICATION_DEFAULT_FLAGS));
  GApplication* app = G_APPLICATION(shell.app.get());
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &shell);

  // Ctrl+Q is the page's own key (it quits through plugin:process|exit once its writes are made): a shell
  // accelerator would act before the web process has handled the keys typed just before it.
  set_running_shell(&shell);

  // A termination request from the session or a test ends the loop like a quit, after the page's writes.
  const guint term = g_unix_signal_add(SIGTERM, on_terminate_signal, &shell);
  const guint intr = g_unix_signal_add(SIGINT, on_terminate_signal, &shell);

  // Registering on the session bus is what makes a second launch hand over to this one; without it the
  // application cannot be built.
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(app, nullptr, &error)) {
    fatal(std::string("error while building the application: ") + error->message);
  }
  // No arguments: the desktop mode reads none, and GApplication must not interpret any.
  const int status = g_application_run(app, 0, nullptr);
  g_source_remove(term);
  g_source_remove(intr);
  set_running_shell(nullptr);
  // Off the bus at once: a launch while the web engine's helpers finish must not hand over to an app that
  // is gone, but wait for the folder instead.
  shell.app.reset();
  // A second launch ends here at once with 0 after handing over to the running instance.
  return status != 0 ? status : shell.exit_status;
}

}  // namespace velora_crm_lib
