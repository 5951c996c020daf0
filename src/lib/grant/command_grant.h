#pragma once
// The command grant of the app's window: which service commands the page may send, from which windows and
// origins, and the scopes that limit the paths and addresses they may touch. Immutable once built.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velora_crm_lib::grant {

enum class origin_kind { local, remote };

struct granted_command {
  origin_kind origin = origin_kind::local;
  std::vector<std::string> remote_urls;  // patterns; only for a remote origin
  std::vector<std::string> windows;      // glob patterns over window labels
  std::vector<std::string> webviews;     // glob patterns over web-view labels
  std::optional<std::uint64_t> scope;    // key into command_scopes
};

// Scope values are JSON objects: {"path": pattern} for the file service, {"url": pattern} for the opener.
struct scope_set {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct command_grant {
  std::map<std::string, std::vector<granted_command>> allowed;
  std::map<std::string, std::vector<granted_command>> denied;
  std::map<std::uint64_t, scope_set> command_scopes;
  std::map<std::string, scope_set> global_scopes;  // by service identifier
};

// Who sends a call: the window's label, the web view's label and where the page came from.
struct caller {
  std::string window_label;
  std::string webview_label;
  origin_kind origin = origin_kind::remote;
  std::string page_url;
};

// What a granted command receives: its own scope set and its service's global one (either may be absent).
struct granted_scopes {
  const scope_set* command = nullptr;
  const scope_set* global = nullptr;
};

// "plugin:fs|read_dir" → "fs"; empty when the identifier is not a service command.
std::string_view service_of(std::string_view command);

// The check for one service command; the error is the refusal text for the page.
result<granted_scopes> check_command(const command_grant& grant, const std::string& command,
                                     const caller& from);

// Reads the grant from its compiled-in JSON form (capabilities/main.json): "allowed" and "denied" map a
// command identifier to its entries, "scopes" maps a scope number to its scope set, "globalScopes" a service
// to its own.
result<command_grant> parse_command_grant(std::string_view json_text);

}  // namespace velora_crm_lib::grant
