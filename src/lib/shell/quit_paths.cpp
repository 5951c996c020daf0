#include "lib/shell/quit_paths.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "lib/platform/loop_callbacks.h"

namespace velora_crm_lib {

namespace {

shell_application* the_running_shell = nullptr;

constexpr const char* hidden_page_quit_script =
    "window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F24', keyCode: 135, bubbles: true, cancelable: true }));";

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

// How long the quit key waits for the toolkit to hand on the input events before it, when they keep coming.
constexpr auto input_drain_limit = std::chrono::milliseconds(1000);

// The page answers by asking to exit (plugin:process|exit) once its writes are made; without an answer the
// application ends anyway.
void hand_page_the_quit_key(shell_application& shell) {
  if (shell.exiting || shell.main_view == nullptr) return;
  shell.waiting_for_page = true;
  if (gtk_widget_get_mapped(GTK_WIDGET(shell.main_view))) {
    send_quit_key(shell.main_view);
  } else {
    // A hidden view hands the page no keys, and none can be on their way to it: the same key as a script event.
    webkit_web_view_evaluate_javascript(shell.main_view, hidden_page_quit_script, -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
  g_timeout_add(page_flush_wait_ms, [](gpointer data) -> gboolean {
    auto& app = *static_cast<shell_application*>(data);
    if (!app.exiting) std::fputs(page_did_not_answer_line, stderr);
    request_exit(app, app.exit_status);
    return G_SOURCE_REMOVE;
  }, &shell);
}

// Sends the quit key once the toolkit has nothing left to dispatch. Runs below the display's event source,
// so it gets its turn only after every event already read has gone to the web view.
void quit_key_when_input_handed_on(shell_application& shell, std::chrono::steady_clock::time_point give_up) {
  run_when_idle(
      [&shell, give_up] {
        if (gdk_events_pending() && std::chrono::steady_clock::now() < give_up) {
          quit_key_when_input_handed_on(shell, give_up);
          return;
        }
        hand_page_the_quit_key(shell);
      },
      G_PRIORITY_LOW);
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
  // A quit arrives through a signal or the session bus, beside the display's events rather than behind them:
  // keys the display server has already sent may still wait in the connection. A round trip fetches them,
  // and the quit key follows them to the page.
  gdk_display_sync(gtk_widget_get_display(GTK_WIDGET(shell.main_view)));
  quit_key_when_input_handed_on(shell, std::chrono::steady_clock::now() + input_drain_limit);
}

void page_asked_to_exit(shell_application& shell, int status) {
  if (shell.waiting_for_page && !shell.exiting) std::fputs(page_answered_line, stderr);
  request_exit(shell, status);
}

void set_running_shell(shell_application* shell) { the_running_shell = shell; }

shell_application* running_shell() { return the_running_shell; }

}  // namespace velora_crm_lib
