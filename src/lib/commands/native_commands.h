#pragma once
// The program's own commands: biometric_auth, set_tray_tooltip, claude_desktop, claude_code, mcp_command,
// app_data_folder, clipboard_image.

#include <chrono>
#include <functional>
#include <string>

#include "lib/bridge/dispatch.h"
#include "lib/services/device_owner_auth.h"

namespace velora_crm_lib::commands {

// The tray layer plugs in here; until it does, the tooltip goes nowhere. Called on the main thread.
using tray_tooltip_hook = std::function<void(const std::string& text)>;
void set_tray_tooltip_hook(tray_tooltip_hook hook);

struct native_environment {
  services::device_owner_prompt device_owner = services::platform_device_owner_prompt();
  std::chrono::milliseconds device_owner_wait{60000};
};

void register_native_commands(bridge::command_router& router, native_environment env = {});

}  // namespace velora_crm_lib::commands
