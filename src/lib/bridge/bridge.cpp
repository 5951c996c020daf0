/*
 * Builds the command router for the web view and passes its ownership to the script bridge; a
 * router that cannot be built goes to fatal() with its error.
 */
#include "lib/bridge/bridge.h"

#include "lib/bridge/command_table.h"
#include "lib/bridge/script_bridge.h"
#include "lib/platform/fatal.h"

namespace velora_crm_lib {

void attach_command_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           const application_context& ctx) {
  auto router = bridge::build_command_router(ctx, view);
  if (!router) fatal(router.error());
  bridge::install_script_bridge(view, ucm, std::move(router).value(), ctx.main_window_label);
}

}  // namespace velora_crm_lib
