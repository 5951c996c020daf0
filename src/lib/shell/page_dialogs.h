#pragma once
// The page's alert, confirm and prompt boxes as GTK dialogs.

#include <webkit2/webkit2.h>

namespace velora_crm_lib {

// alert: a message dialog, and the page's script goes on at once. confirm: OK gives true, anything else
// false. prompt: the entered text, or null when cancelled. The page waits for both.
void connect_page_dialogs(WebKitWebView* view);

}  // namespace velora_crm_lib
