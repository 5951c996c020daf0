#pragma once
// Start at login as an XDG autostart entry: <config>/autostart/dev.norvik.velora.desktop, which starts the
// executable without arguments.

#include <filesystem>
#include <string>

#include "common/app_paths.h"
#include "common/result.h"

namespace velora_crm_lib::services {

// $XDG_CONFIG_HOME/autostart/dev.norvik.velora.desktop, else $HOME/.config/autostart/….
result<std::filesystem::path> autostart_entry_path(const env_lookup& env = process_env);

// The entry's text for `executable`, quoted as the desktop-entry rules ask.
std::string autostart_entry_text(const std::string& executable);

status enable_autostart(const std::filesystem::path& entry, const std::string& executable);
status disable_autostart(const std::filesystem::path& entry);
bool autostart_enabled(const std::filesystem::path& entry);

}  // namespace velora_crm_lib::services
