#include "common/app_paths.h"

#include <cstdlib>

namespace velora_crm_lib {

std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::filesystem::path app_data_dir(const env_lookup& env) {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return std::filesystem::path(*xdg) / app_identifier;
  }
  std::filesystem::path base;
  if (auto home = env("HOME"); home && !home->empty()) base = *home;
  return base / ".local/share" / app_identifier;
}

std::filesystem::path tool_server_data_dir(const env_lookup& env) {
  if (auto dir = env("VELORA_DATA_DIR")) return std::filesystem::path(*dir);
  return app_data_dir(env);
}

}  // namespace velora_crm_lib
