#pragma once
// The application-data folder, found the same way by the desktop shell and the tool server.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velora_crm_lib {

inline constexpr const char* app_identifier = "dev.norvik.velora";

// Reads one environment variable; a seam so tests can supply their own environment.
using env_lookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

// A variable counts as set only when it is present and valid UTF-8; anything else is treated as absent.
std::optional<std::string> unicode_value(const env_lookup& env, const char* name);

// $XDG_DATA_HOME/dev.norvik.velora (when absolute), else $HOME/.local/share/dev.norvik.velora; with neither
// set, the relative path .local/share/dev.norvik.velora (below the working folder).
std::filesystem::path app_data_dir(const env_lookup& env = process_env);

// The tool server's folder: VELORA_DATA_DIR used unchanged when set (empty means the working folder),
// otherwise app_data_dir().
std::filesystem::path tool_server_data_dir(const env_lookup& env = process_env);

}  // namespace velora_crm_lib
