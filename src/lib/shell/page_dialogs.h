#pragma once
// The page's alert, confirm and prompt boxes as GTK dialogs.

#include <webkit2/webkit2.h>

namespace velora_crm_lib {

// alert: a message dialog, and the page's script goes on at once. confirm: OK gives true, anything else
// false. prompt: the entered text, or null when cancelled. The page waits for both. The buttons speak the
// page's language; a text too long to lay out at once is cut (toolkit_text.h). With `report` (test builds) each
// box's text length and buttons are written to standard error.
void connect_page_dialogs(WebKitWebView* view, bool report);

}  // namespace velora_crm_lib
