#pragma once
// Window main: created from its WindowSettings when the event loop is ready.

#include <gtk/gtk.h>

#include <string>

#include "common/result.h"
#include "lib/shell/shell_application.h"

namespace velora_crm_lib {

// The window's style sheet for its background colour, the same text under every locale.
std::string window_background_css(const config::rgba_color& color);

// Creates window main with its web view, loads the page and shows the window (visible and focused).
result<GtkWindow*> create_main_window(shell_application& shell);

}  // namespace velora_crm_lib
