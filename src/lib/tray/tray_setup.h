#pragma once
// Window main's life around the menu-bar icon: closing only hides it, the icon and a later launch bring it
// back, and the icon's menu quits the application.

#include <string_view>

#include "common/result.h"
#include "lib/shell/shell_application.h"

namespace velora_crm_lib {

// The set-up step: creates the menu-bar icon from the context's default window icon. Fails (fatally) only
// when the context holds no such icon or the icon cannot be made from it; a desktop without a tray host is no
// failure.
status setup_tray(shell_application& shell);

// Window-event handler: a close request hides the window and cancels the close.
void on_window_close(shell_application& shell, GtkWindow* window, window_event& event);

// Run-event callback: a reopen while no window is visible shows and focuses window main.
void on_reopen(shell_application& shell, const run_event& event);

// Menu selection by item id: "show" toggles window main, "quit" ends the application with status 0.
void on_tray_menu(shell_application& shell, std::string_view id);

// Shows and focuses window main when it is hidden, hides it when it is visible.
void toggle_window(shell_application& shell);

}  // namespace velora_crm_lib
