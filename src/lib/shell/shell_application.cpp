#include "lib/shell/shell_application.h"

#include <glib-unix.h>

#include <csignal>
#include <string>

#include "common/app_paths.h"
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
  // A second launch ends here at once with 0 after handing over to the running instance.
  return status != 0 ? status : shell.exit_status;
}

}  // namespace velora_crm_lib
