#pragma once
// The assistant tool server and the registration of it with the two AI clients.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/app_paths.h"
#include "common/result.h"

namespace velora_crm_lib::mcp {

// Reads standard input one line at a time and answers on standard output; returns 0 when input ends.
int run();

// Actions "status", "link", "unlink"; each yields a client status text or an error text.
result<std::string> claude_desktop(const std::string& action);
result<std::string> claude_code(const std::string& action);

// Claude Desktop's folder: $XDG_CONFIG_HOME/Claude (when absolute), else $HOME/.config/Claude.
std::filesystem::path claude_desktop_dir(const std::filesystem::path& home,
                                         const env_lookup& env = process_env);
// The desktop client's operation on a given folder and executable path.
result<std::string> claude_desktop_in(const std::filesystem::path& client_dir, const std::string& executable,
                                      std::string_view action);

// Where the command-line tool is looked for after the home folder's own places.
std::vector<std::filesystem::path> system_claude_cli_candidates();
// The first of the usual places that holds a regular file; failing that, the first absolute folder of
// search_path (a PATH value) holding an executable regular file "claude"; or none.
std::optional<std::filesystem::path> find_claude_cli(
    const std::filesystem::path& home,
    const std::vector<std::filesystem::path>& system_candidates = system_claude_cli_candidates(),
    const std::optional<std::string>& search_path = unicode_value(process_env, "PATH"));

// The outcome of one run of the command-line tool: nothing or the error text, and whether it was stopped at
// the time limit.
struct claude_cli_run {
  velora_crm_lib::status outcome;
  bool timed_out = false;
};

// Claude Code's two steps for one home folder: reading the status from .claude.json and running the tool.
class claude_code_in {
 public:
  // A tool that hangs must not keep the link panel waiting for ever.
  static constexpr std::chrono::milliseconds default_time_limit{30'000};

  claude_code_in(std::filesystem::path home, std::string executable, std::optional<std::filesystem::path> cli,
                 std::chrono::milliseconds time_limit = default_time_limit);

  std::string status() const;
  claude_cli_run run(const std::vector<std::string>& args) const;
  const std::string& executable() const { return executable_; }

 private:
  std::filesystem::path home_;
  std::string executable_;
  std::optional<std::filesystem::path> cli_;
  std::chrono::milliseconds time_limit_;
};

result<std::string> claude_code_action(const claude_code_in& side, std::string_view action);

}  // namespace velora_crm_lib::mcp
