#pragma once
// The engine's context menu in window main: only editing items stay. Its navigation items (back, forward,
// stop, reload) would take the user out of the app's state: a reload drops them at the lock screen.

#include <webkit2/webkit2.h>

#include "lib/shell/shell_language.h"

namespace velora_crm_lib {

// A short name for an item the menu keeps (cut, copy, paste, …); nullptr for every other action.
const char* kept_menu_action_name(WebKitContextMenuAction action);

// Removes every item the menu does not keep, then the separators left with nothing to separate.
void trim_context_menu(WebKitContextMenu* menu);

// Gives each kept item the label of the page's language.
void label_context_menu(WebKitContextMenu* menu, const shell_texts& texts);

// Trims each menu the view is about to show and shows none when nothing is left. With `report` (test builds)
// each menu shown, or not shown, is written to standard error.
void connect_context_menu(WebKitWebView* view, bool report);

}  // namespace velora_crm_lib
