/*
 * Works out the data folder from environment variables alone, without checking that it exists.
 * Folder settings pass through the supplied lookup and then the UTF-8 check, and the tool server's
 * choice falls back on the desktop one, so both agree unless VELORA_DATA_DIR is set.
 */
#include "common/app_paths.h"

#include <cstdlib>

#include "common/unicode_text.h"

namespace velora_crm_lib {

// Copies the text, because a later change to the environment may invalidate getenv's pointer.
std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> unicode_value(const env_lookup& env, const char* name) {
  auto value = env(name);
  if (value && !unicode::valid_utf8(*value)) return std::nullopt;
  return value;
}

std::filesystem::path app_data_dir(const env_lookup& env) {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = unicode_value(env, "XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return std::filesystem::path(*xdg) / app_identifier;
  }
  std::filesystem::path base;
  if (auto home = unicode_value(env, "HOME"); home && !home->empty()) base = *home;
  return base / ".local/share" / app_identifier;
}

std::filesystem::path tool_server_data_dir(const env_lookup& env) {
  if (auto dir = unicode_value(env, "VELORA_DATA_DIR")) return std::filesystem::path(*dir);
  return app_data_dir(env);
}

}  // namespace velora_crm_lib
