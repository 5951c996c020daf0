/*
 * Ties window main to the tray icon: closing hides the window, while the icon, its menu or a
 * reopen brings it back. setup_tray builds the icon and hands it callbacks that lead to
 * toggle_window and on_tray_menu. The icon sits in a function-local static that the tooltip hook
 * also reads.
 */
#include "lib/tray/tray_setup.h"

#include <memory>

#include "lib/commands/native_commands.h"
#include "lib/shell/quit_paths.h"
#include "lib/tray/status_notifier_item.h"

namespace velora_crm_lib {
namespace {

// The icon lives as long as the process; set_tray_tooltip reaches it through the command table's hook.
std::unique_ptr<tray::status_notifier_item>& main_tray_icon() {
  static std::unique_ptr<tray::status_notifier_item> icon;
  return icon;
}

}  // namespace

void toggle_window(shell_application& shell) {
  GtkWindow* window = find_window(shell, main_window_label);
  // Without a window main the click is simply dropped.
  if (window == nullptr) return;
  if (gtk_widget_get_visible(GTK_WIDGET(window))) {
    gtk_widget_hide(GTK_WIDGET(window));
  } else {
    show_and_focus(window);
  }
}

void on_window_close(shell_application&, GtkWindow* window, window_event& event) {
  if (event.type != window_event::kind::close_requested) return;
  // Hidden, never destroyed: the page keeps running and is not reloaded when the window comes back.
  gtk_widget_hide(GTK_WIDGET(window));
  event.cancel_close = true;
}

void on_reopen(shell_application& shell, const run_event& event) {
  if (event.type == run_event::kind::reopen && !event.has_visible_window) show_main_window(shell);
}

void on_tray_menu(shell_application& shell, std::string_view id) {
  if (id == "show") {
    toggle_window(shell);
  } else if (id == "quit") {
    // Does not go through the window's close path, which on_window_close would cancel.
    quit_after_page_flush(shell, 0);
  }
}

status setup_tray(shell_application& shell) {
  const window_icon& icon = shell.ctx.default_window_icon;
  if (icon.rgba.empty()) return make_error("the application context has no default window icon");
  // The callbacks keep this pointer inside the static icon, so the shell must outlive any click
  // that can still arrive.
  shell_application* app = &shell;
  auto item = tray::status_notifier_item::create(
      shell.ctx.config.product_title, tray::rgba_image{icon.width, icon.height, icon.rgba},
      tray::tray_actions{[app] { toggle_window(*app); }, [app] { on_tray_menu(*app, "quit"); }});
  if (!item) return make_error(item.error());
  main_tray_icon() = std::move(item).value();
  // Captures nothing and looks the icon up on each call, so an empty slot is skipped.
  commands::set_tray_tooltip_hook([](const std::string& text) {
    if (auto& icon = main_tray_icon()) icon->set_tooltip(text);
  });
  return ok_status();
}

}  // namespace velora_crm_lib
