#pragma once
// Window main: created from its WindowSettings when the event loop is ready.

#include <gtk/gtk.h>

#include "common/result.h"
#include "lib/shell/shell_application.h"

namespace velora_crm_lib {

// Creates window main with its web view, loads the page and shows the window (visible and focused).
result<GtkWindow*> create_main_window(shell_application& shell);

}  // namespace velora_crm_lib
