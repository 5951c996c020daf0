// Registration with Claude Code: its own command-line tool adds and removes the entry; its configuration file
// is only read for the status.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/file_io.h"
#include "common/json_text.h"
#include "common/os_error.h"
#include "common/running_executable.h"
#include "common/unicode_text.h"
#include "mcp/child_process.h"
#include "mcp/mcp.h"

namespace velora_crm_lib::mcp {
namespace {

// Finds the claude tool, runs it with a prepared environment and a time limit, and turns the
// result into a status word or an error text. claude_code() gathers the home folder, the running
// executable's path and the tool's path into a claude_code_in; claude_code_action() then orders
// that object's status() and run() calls. status() reads the file afresh at each call, so link and
// unlink can end with it to report what the tool left behind.
constexpr const char* child_path = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin";
constexpr std::size_t error_text_limit = 300;
constexpr const char* editor_folders[] = {".vscode/extensions", ".cursor/extensions", ".windsurf/extensions",
                                          ".vscode-insiders/extensions"};

// The extension folders' candidates, highest name first.
std::vector<std::filesystem::path> extension_candidates(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  // A folder that cannot be opened gives an empty list, not an error; unique_ptr skips closedir
  // for a null pointer.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir.get())) {
    // The decoded name serves the comparison alone; the path is built from the raw bytes, so it
    // still names the real entry.
    if (unicode::lossy_utf8(entry->d_name).starts_with("anthropic.claude-code-")) {
      found.push_back(folder / entry->d_name / "resources/native-binary/claude");
    }
  }
  std::sort(found.begin(), found.end());
  std::reverse(found.begin(), found.end());
  return found;
}

// The tool's own folder comes first: a tool installed with a package manager (npm's, under nvm, say) starts
// its interpreter through PATH from the folder it lives in.
std::string child_path_for(const std::filesystem::path& cli) {
  // Whole entries are compared, so /usr/bin matches but /usr does not. A tool in /usr/local/bin
  // leaves the list as it is, while one in /home/u/node/bin gets that folder and a colon put in
  // front.
  const std::string folder = cli.parent_path().string();
  std::string_view rest = child_path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    if (rest.substr(0, colon) == folder) return child_path;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return folder + ":" + child_path;
}

std::string failure_text(const child_outcome& outcome) {
  const std::string decoded = unicode::lossy_utf8(outcome.error_output);
  // Trimming first keeps leading blank lines from using up the limit, and counting code points
  // rather than bytes keeps the cut from splitting a character.
  return std::string(unicode::first_code_points(unicode::trim(decoded), error_text_limit));
}

}  // namespace

std::vector<std::filesystem::path> system_claude_cli_candidates() {
  return {"/opt/homebrew/bin/claude", "/usr/local/bin/claude"};
}

std::optional<std::filesystem::path> find_claude_cli(
    const std::filesystem::path& home, const std::vector<std::filesystem::path>& system_candidates,
    const std::optional<std::string>& search_path) {
  std::vector<std::filesystem::path> candidates{home / ".local/bin/claude", home / ".claude/local/claude"};
  for (const char* folder : editor_folders) {
    auto found = extension_candidates(home / folder);
    candidates.insert(candidates.end(), found.begin(), found.end());
  }
  candidates.insert(candidates.end(), system_candidates.begin(), system_candidates.end());
  for (const auto& candidate : candidates) {
    if (files::is_regular_file(candidate)) return candidate;
  }
  // Package managers put it elsewhere (npm's global folder, for one), always somewhere on the user's PATH.
  // Relative entries would depend on the app's working folder, so they are passed over.
  const std::string folders = search_path.value_or("");
  std::string_view rest = folders;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // Moved on before the test below, so that continue cannot loop on the same entry. With
    // bin::/opt/x, bin and the empty entry are skipped and /opt/x/claude is tested.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (!folder.starts_with('/')) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / "claude";
    if (files::is_regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

claude_code_in::claude_code_in(std::filesystem::path home, std::string executable,
                               std::optional<std::filesystem::path> cli, std::chrono::milliseconds time_limit)
    : home_(std::move(home)),
      executable_(std::move(executable)),
      cli_(std::move(cli)),
      time_limit_(time_limit) {}

// Looks for the entry before the tool, so an existing link is reported even when no tool was
// found. A missing file, bad JSON or a member of the wrong type falls through to the last line.
// The command must equal the executable path exactly: after a move from /opt/a/velora to
// /opt/b/velora the old entry is stale.
std::string claude_code_in::status() const {
  if (auto text = files::read_file(home_ / ".claude.json")) {
    const auto config = parse_json_text(text.value());
    if (config.is_object()) {
      const auto servers = config.find("mcpServers");
      if (servers != config.end() && servers->is_object()) {
        const auto entry = servers->find("velora");
        if (entry != servers->end() && entry->is_object()) {
          const auto command = entry->find("command");
          if (command != entry->end() && command->is_string()) {
            return command->get_ref<const std::string&>() == executable_ ? "linked" : "stale";
          }
        }
      }
    }
  }
  return cli_ ? "unlinked" : "not-installed";
}

claude_cli_run claude_code_in::run(const std::vector<std::string>& args) const {
  if (!cli_) return {make_error("Claude Code doesn't seem to be installed.")};
  child_request request;
  request.program = *cli_;
  request.args = args;
  request.working_dir = home_;
  // HOME names the folder whose .claude.json status() reads, so the tool and the status concern
  // the same home. PATH is replaced, not extended, so the app's own value is not handed on.
  request.environment = environment_with({{"HOME", home_.string()}, {"PATH", child_path_for(*cli_)}});
  request.time_limit = time_limit_;
  const child_outcome outcome = run_child(request);
  if (outcome.start_error != 0) return {make_error(os_error_text(outcome.start_error))};
  if (outcome.timed_out) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time_limit_).count();
    return {make_error("Claude Code didn't finish within " + std::to_string(seconds) +
                       " seconds, so Velora stopped it."),
            true};
  }
  if (outcome.exited && outcome.exit_code == 0) return {ok_status()};
  return {make_error(failure_text(outcome))};
}

result<std::string> claude_code_action(const claude_code_in& side, std::string_view action) {
  const std::vector<std::string> remove{"mcp", "remove", "--scope", "user", "velora"};
  if (action == "status") return side.status();
  if (action == "link") {
    // An entry that is not there yet is no failure; a tool that hangs would only hang again on the next step.
    if (auto removed = side.run(remove); removed.timed_out) return make_error(removed.outcome.error());
    // The bare -- ends the tool's own options, so --mcp is stored as an argument for Velora's
    // executable. The time limit holds for each run, so a link at the default 30 seconds can take
    // nearly 60.
    if (auto added =
            side.run({"mcp", "add", "--scope", "user", "velora", "--", side.executable(), "--mcp"}).outcome;
        !added) {
      return make_error(added.error());
    }
    return side.status();
  }
  if (action == "unlink") {
    // With no entry there is nothing to remove, so the tool is not started; linked and stale both
    // go on to the removal.
    const std::string current = side.status();
    if (current == "unlinked" || current == "not-installed") return current;
    if (auto removed = side.run(remove).outcome; !removed) return make_error(removed.error());
    return side.status();
  }
  return make_error("unknown action " + std::string(action));
}

result<std::string> claude_code(const std::string& action) {
  const auto home = unicode_value(process_env, "HOME");
  if (!home) return make_error("HOME is not set");
  auto executable = running_executable();
  if (!executable) return make_error(executable.error());
  // The tool is searched for at each call, so one installed while the app runs can be found the
  // next time.
  const claude_code_in side(*home, executable.value(), find_claude_cli(*home));
  return claude_code_action(side, action);
}

}  // namespace velora_crm_lib::mcp
