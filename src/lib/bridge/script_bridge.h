#pragma once
// The WebKit side of the command bridge: the page's scripts and the script message handler with reply, in a
// world of its own, that hands each call to the router.

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "lib/bridge/dispatch.h"

namespace velora_crm_lib::bridge {

// `window_label` names the window that shows `view`. Calls are answered only while the view shows the app
// origin, checked when the call arrives and again when its answer leaves.
void install_script_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           std::shared_ptr<const command_router> router, std::string window_label);

}  // namespace velora_crm_lib::bridge
