#pragma once
// The self-update service's commands on the command bridge:
//   plugin:updater|check → {rid, version, currentVersion, date, body} or null when nothing newer is offered
//   plugin:updater|download_and_install {rid} → null once the signed update has replaced the executable
// Both run on a worker thread: the network may take long and the window must stay responsive.

#include <memory>

#include "lib/bridge/dispatch.h"
#include "lib/context/application_context.h"
#include "lib/updater/update_service.h"

namespace velora_crm_lib::updater {

// The service as the build configured it: the feed and key of the update settings, the package's version, and
// the running executable (as it is named now, before any update replaces it) as the file to replace.
std::shared_ptr<update_service> configured_update_service(const application_context& ctx);

void register_update_commands(bridge::command_router& router, std::shared_ptr<update_service> service);

}  // namespace velora_crm_lib::updater
