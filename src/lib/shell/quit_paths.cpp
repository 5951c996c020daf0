#include "lib/shell/quit_paths.h"

#include <utility>

namespace velora_crm_lib {

namespace {

shell_application* the_running_shell = nullptr;

// A press of the quit key, as the keyboard would deliver it to the web view (hidden or not).
void send_quit_key(WebKitWebView* view) {
  GtkWidget* widget = GTK_WIDGET(view);
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard(seat) : nullptr;
  if (window == nullptr || keyboard == nullptr) return;
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = page_quit_keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(widget)),
                                        page_quit_keyval, &keys, &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  }
  g_free(keys);
  gdk_event_set_device(event, keyboard);
  gtk_widget_event(widget, event);
  gdk_event_free(event);
}

}  // namespace

void quit_after_page_flush(shell_application& shell, int status, std::function<void()> then) {
  if (shell.quitting) return;
  shell.quitting = true;
  shell.after_exit = std::move(then);
  shell.exit_status = status;
  if (shell.main_view == nullptr) {
    request_exit(shell, status);
    return;
  }
  // The page answers by asking to exit (plugin:process|exit) once its writes are made; without an answer the
  // application ends anyway.
  send_quit_key(shell.main_view);
  g_timeout_add(page_flush_wait_ms, [](gpointer data) -> gboolean {
    auto& app = *static_cast<shell_application*>(data);
    request_exit(app, app.exit_status);
    return G_SOURCE_REMOVE;
  }, &shell);
}

void set_running_shell(shell_application* shell) { the_running_shell = shell; }

shell_application* running_shell() { return the_running_shell; }

}  // namespace velora_crm_lib
