#pragma once
// Where the command bridge attaches to the web view of window main.

#include <webkit2/webkit2.h>

#include "lib/context/application_context.h"

namespace velora_crm_lib {

// Called once, while the web view of window main is being created and before its page loads. The user content
// manager is the view's; the context lives for the whole process.
void attach_command_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           const application_context& ctx);

}  // namespace velora_crm_lib
