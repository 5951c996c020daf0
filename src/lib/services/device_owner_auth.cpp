/*
 * Adapts the fingerprint reader's asynchronous calls to the owner prompt and check types, and
 * answers the page's availability query through the check it is given.
 */
#include "lib/services/device_owner_auth.h"

#include <memory>

#include "lib/services/fingerprint_reader.h"

namespace velora_crm_lib::services {

// No limit is passed on, so the default of 60000 ms applies and an unanswered prompt ends in
// false.
device_owner_prompt platform_device_owner_prompt() {
  return [](const std::string& /*reason*/, std::function<void(bool)> done) {
    verify_fingerprint(std::move(done));
  };
}

device_owner_check platform_device_owner_check() {
  return [](std::function<void(bool)> done) { fingerprint_available(std::move(done)); };
}

// The answer may come after the handler has returned, so the callback shares ownership of the
// reply handle to keep it alive until then.
void register_biometric_service(bridge::command_router& router, device_owner_check check) {
  router.add_service("biometric", "is_available", [check = std::move(check)](bridge::command_call call) {
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    check([reply](bool available) { reply->send(nlohmann::json(available)); });
  });
}

}  // namespace velora_crm_lib::services
