#pragma once
// Asking the device owner to confirm who they are (Touch ID on macOS). This build has no such prompt.

#include <functional>
#include <string>

namespace velora_crm_lib::services {

// Calls `done` once with the outcome, on any thread, or drops it uncalled when the prompt goes away.
using device_owner_prompt = std::function<void(const std::string& reason, std::function<void(bool)> done)>;

// Linux: no device-owner prompt exists, so the answer is false at once.
device_owner_prompt platform_device_owner_prompt();

}  // namespace velora_crm_lib::services
