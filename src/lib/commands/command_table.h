#pragma once
// Every command the page of window main can reach, gathered in one place: the native command table and the
// shell services. This floor sits above the bridge, the services and the updater, which know nothing of each
// other; a service that lands later adds its one registration call in command_table.cpp.

#include <webkit2/webkit2.h>

#include <memory>

#include "common/result.h"
#include "lib/bridge/dispatch.h"
#include "lib/context/application_context.h"

namespace velora_crm_lib::commands {

// The router for the web view of window main; fails only when the compiled-in grant does not parse.
result<std::shared_ptr<const bridge::command_router>> build_command_router(const application_context& ctx,
                                                                           WebKitWebView* view);

// Called once, while the web view of window main is being created and before its page loads: builds the
// router and puts the bridge into the view. The user content manager is the view's; the context lives for
// the whole process. A grant that does not parse is a fatal start-up failure.
void attach_command_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           const application_context& ctx);

}  // namespace velora_crm_lib::commands
