#include "lib/services/device_owner_auth.h"

namespace velora_crm_lib::services {

device_owner_prompt platform_device_owner_prompt() {
  return [](const std::string& /*reason*/, const std::function<void(bool)>& done) { done(false); };
}

}  // namespace velora_crm_lib::services
