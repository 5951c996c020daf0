#pragma once
// The command router behind the page's `window.__VELORA__.invoke`: checks who calls, applies the command
// grant to service commands ("plugin:<service>|<command>") and hands the call to its handler. Free of WebKit,
// so every decision can be tested with plain values.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lib/bridge/reply.h"
#include "lib/context/app_page.h"
#include "lib/grant/command_grant.h"

namespace velora_crm_lib::bridge {

struct command_call {
  std::string name;
  nlohmann::json args;           // as the page sent it; read through the argument readers below
  grant::granted_scopes scopes;  // service commands only
  reply_handle reply;
};

using command_handler = std::function<void(command_call)>;

class command_router {
 public:
  explicit command_router(grant::command_grant grant) : grant_(std::move(grant)) {}

  // The program's own commands, under their plain names.
  void add_native(const std::string& name, command_handler handler);
  // A shell service's command, reachable as "plugin:<service>|<command>" and only as far as the grant allows.
  void add_service(const std::string& service, const std::string& command, command_handler handler);

  // Answers through `reply`, at once or later (dialogs, worker threads).
  void dispatch(const grant::caller& from, const std::string& name, nlohmann::json args,
                reply_handle reply) const;

  const grant::command_grant& grant() const { return grant_; }
  // Every name a handler answers to, in name order.
  std::vector<std::string> command_names() const;

 private:
  grant::command_grant grant_;
  std::map<std::string, command_handler> handlers_;
};

// The caller record for a page shown in the window of that label.
grant::caller page_caller(const std::string& window_label, const std::string& page_url);

// Argument readers. Errors read "invalid args `<key>` for command `<name>`: <reason>", as argument_error
// gives them for readers of a command's own.
error_text argument_error(const command_call& call, const char* key, const std::string& reason);
result<std::string> string_arg(const command_call& call, const char* key);
result<std::optional<std::string>> optional_string_arg(const command_call& call, const char* key);
result<std::optional<bool>> optional_bool_arg(const command_call& call, const char* key);
result<std::optional<nlohmann::json>> optional_array_arg(const command_call& call, const char* key);

}  // namespace velora_crm_lib::bridge
