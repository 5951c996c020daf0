#pragma once
// Asking the device owner to confirm who they are (Touch ID on macOS): here the desktop's fingerprint reader.

#include <functional>
#include <string>

#include "lib/bridge/dispatch.h"

namespace velora_crm_lib::services {

// Calls `done` once with the outcome, on any thread, or drops it uncalled when the prompt goes away.
using device_owner_prompt = std::function<void(const std::string& reason, std::function<void(bool)> done)>;

// Linux: a fingerprint on the default reader (fprintd). Without a reader or an enrolled finger the answer is
// false at once; the reason text has no place in the reader's prompt.
device_owner_prompt platform_device_owner_prompt();

// Whether the prompt can succeed at all here; calls `done` once, on the main loop.
using device_owner_check = std::function<void(std::function<void(bool)> done)>;

// Linux: a reader exists and the user has enrolled a finger on it.
device_owner_check platform_device_owner_check();

// The biometric service ("biometric"), so the lock screens offer the prompt only where it can succeed:
//   is_available → boolean
void register_biometric_service(bridge::command_router& router,
                                device_owner_check check = platform_device_owner_check());

}  // namespace velora_crm_lib::services
