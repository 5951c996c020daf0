#pragma once
// The web view of window main: the app origin answered from the embedded table, a persistent web-data folder,
// navigation kept inside the app, the page's standard boxes as GTK dialogs, and links handed to the system.

#include <webkit2/webkit2.h>

#include <string_view>

#include "common/result.h"
#include "lib/config/compiled_config.h"
#include "lib/shell/shell_application.h"

namespace velora_crm_lib {

// The web view for window main, its bridge attached, nothing loaded yet.
result<WebKitWebView*> create_app_web_view(shell_application& shell, const config::window_settings& settings);

// Loads velora://localhost/<page>.
void load_app_page(WebKitWebView* view, std::string_view page);

// Opens an http, https, mailto or tel address with the system's default handler; other addresses are ignored.
void open_with_system_handler(const char* uri);

}  // namespace velora_crm_lib
