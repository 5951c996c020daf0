/*
 * Checks how a Velora entry is added to, removed from and looked up in two clients. For the
 * desktop client the library edits a JSON config file itself, so those tests compare the file, its
 * backup and its permissions. For Claude Code it reads .claude.json for the status but changes it
 * by running the client's command-line tool, which a shell script replaces here. The last two
 * tests cover the search for that tool. Work happens in scratch folders passed in as the home or
 * client folder, except in the HOME test, which changes the process environment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "mcp/mcp.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
using velora_crm_lib::mcp::claude_code_action;
using velora_crm_lib::mcp::claude_code_in;
using velora_crm_lib::mcp::claude_desktop_in;
using velora_crm_lib::mcp::find_claude_cli;

// The status turns on this text: an entry whose command equals it is "linked", while one such as
// /old/velora is "stale".
const std::string exe = "/opt/velora/velora-crm";
const std::string invalid = "Claude Desktop's config file isn't valid JSON, so Velora left it untouched.";

// Folds success and failure into one string, so a table row can expect either. The prefix keeps a
// failure from passing as a plain status word.
std::string outcome_of(const velora_crm_lib::result<std::string>& r) {
  return r ? r.value() : "error: " + r.error();
}

// The mask drops the file-type bits, so a regular file's 0100640 compares equal to 0640. stat
// follows links, and for a missing path the zeroed struct gives 0, which matches none of the
// expected modes.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(McpClaudeDesktop, ActionsOnTheConfigFile) {
  const std::string linked_entry = R"({"args":["--mcp"],"command":"/opt/velora/velora-crm"})";
  const struct {
    const char* label;
    bool folder;
    // nullopt means no file is written before the action, which differs from a file holding just
    // white space.
    std::optional<std::string> config;
    const char* action;
    std::string outcome;
    std::optional<std::string>
        config_after;  // compared as JSON; nullopt: byte for byte unchanged (or still absent)
  } cases[] = {
      {"no folder: status", false, std::nullopt, "status", "not-installed", std::nullopt},
      {"no folder: link", false, std::nullopt, "link", "error: Claude Desktop doesn't seem to be installed.",
       std::nullopt},
      {"no folder: unlink", false, std::nullopt, "unlink", "unlinked", std::nullopt},
      {"no file: status", true, std::nullopt, "status", "unlinked", std::nullopt},
      {"no file: link", true, std::nullopt, "link", "linked",
       R"({"mcpServers":{"velora":)" + linked_entry + "}}"},
      {"blank file: status", true, " \n", "status", "unlinked", std::nullopt},
      {"linked", true, R"({"mcpServers":{"velora":)" + linked_entry + "}}", "status", "linked", std::nullopt},
      {"stale", true, R"({"mcpServers":{"velora":{"command":"/old/velora"}}})", "status", "stale",
       std::nullopt},
      {"non-text command", true, R"({"mcpServers":{"velora":{"command":5}}})", "status", "unlinked",
       std::nullopt},
      {"servers not an object", true, R"({"mcpServers":[]})", "status", "unlinked", std::nullopt},
      {"stale relinked", true, R"({"mcpServers":{"velora":{"command":"/old/velora"}}})", "link", "linked",
       R"({"mcpServers":{"velora":)" + linked_entry + "}}"},
      {"others kept on link", true, R"({"z":1,"mcpServers":{"other":{"command":"o"}},"a":[]})", "link",
       "linked", R"({"a":[],"mcpServers":{"other":{"command":"o"},"velora":)" + linked_entry + R"(},"z":1})"},
      {"servers text replaced", true, R"({"mcpServers":"x"})", "link", "linked",
       R"({"mcpServers":{"velora":)" + linked_entry + "}}"},
      {"others kept on unlink", true, R"({"mcpServers":{"other":{},"velora":{}}})", "unlink", "unlinked",
       R"({"mcpServers":{"other":{}}})"},
      {"unlink without entry", true, R"({"mcpServers":{"other":{}}})", "unlink", "unlinked", std::nullopt},
      {"array config: status", true, "[1]", "status", "error: " + invalid, std::nullopt},
      {"array config: link", true, "[1]", "link", "error: " + invalid, std::nullopt},
      {"broken config: unlink", true, R"({"mcpServers":)", "unlink", "error: " + invalid, std::nullopt},
      {"text after the object", true, "{} x", "link", "error: " + invalid, std::nullopt},
      {"byte-order mark", true, "\xEF\xBB\xBF{}", "link", "error: " + invalid, std::nullopt},
      {"not UTF-8", true, "{\"a\":\"\xFF\"}", "link", "error: stream did not contain valid UTF-8",
       std::nullopt},
      {"unknown action", true, "{}", "relink", "error: unknown action relink", std::nullopt},
  };
  // An unreadable configuration: the system's text, for every action that reads it.
  for (const char* action : {"status", "link", "unlink"}) {
    mcp_test::scratch_dir home;
    // A folder under the config's name makes the read fail even for root, whom a permission change
    // wouldn't stop.
    std::filesystem::create_directories(home.path() / "claude_desktop_config.json");
    EXPECT_EQ(outcome_of(claude_desktop_in(home.path(), exe, action)), "error: Is a directory");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh folder per row keeps one row's config or backup from satisfying the checks of the
    // next.
    mcp_test::scratch_dir home;
    const auto dir = home.path() / "Claude";
    const auto config = dir / "claude_desktop_config.json";
    if (c.folder) std::filesystem::create_directory(dir);
    if (c.config) mcp_test::write_text(config, *c.config);
    EXPECT_EQ(outcome_of(claude_desktop_in(dir, exe, c.action)), c.outcome);
    // Here the action must leave no trace: a missing file isn't created, an existing one keeps its
    // bytes, and no backup appears, since nothing was about to be overwritten.
    if (!c.config_after) {
      EXPECT_EQ(std::filesystem::exists(config), c.config.has_value());
      if (c.config) {
        EXPECT_EQ(mcp_test::read_text(config), *c.config);
      }
      EXPECT_FALSE(std::filesystem::exists(dir / "claude_desktop_config.json.velora-yedek"));
      continue;
    }
    const std::string text = mcp_test::read_text(config);
    // Comparing parsed values lets the table hold compact text in any member order; the exact
    // layout is checked separately on the next line.
    EXPECT_EQ(json::parse(text), json::parse(*c.config_after));
    EXPECT_EQ(text, json::parse(text).dump(2) + "\n");  // sorted members, two-space indent, final LF
    // A backup is due just when there was a file to replace: "no file: link" leaves none, while
    // "stale relinked" leaves one with the old text.
    EXPECT_EQ(std::filesystem::exists(dir / "claude_desktop_config.json.velora-yedek"), c.config.has_value());
    if (c.config) {
      EXPECT_EQ(mcp_test::read_text(dir / "claude_desktop_config.json.velora-yedek"), *c.config);
    }
    // The temporary name must be gone once the action has succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir / "claude_desktop_config.json.velora-tmp"));
  }
}

TEST(McpClaudeDesktop, RewriteKeepsThePermissionsAndFormat) {
  mcp_test::scratch_dir home;
  const auto config = home.path() / "claude_desktop_config.json";
  ASSERT_EQ(claude_desktop_in(home.path(), exe, "link").value(), "linked");
  EXPECT_EQ(mode_of(config), 0600u);  // a new file is private
  EXPECT_EQ(mcp_test::read_text(config),
            "{\n  \"mcpServers\": {\n    \"velora\": {\n      \"args\": [\n        \"--mcp\"\n      ],\n"
            "      \"command\": \"/opt/velora/velora-crm\"\n    }\n  }\n}\n");
  // The raw string holds a JSON escape, not the letter itself. The rewrite must put out the letter
  // unescaped, and sort it after "mcpServers" because its first UTF-8 byte is above any ASCII
  // letter. Mode 0640 differs from the 0600 of a new file, so a kept mode can be told from a
  // default one.
  mcp_test::write_text(config, R"({"mcpServers":{"velora":{}},"\u00e7":{},"e":[]})");
  ::chmod(config.c_str(), 0640);
  ASSERT_EQ(claude_desktop_in(home.path(), exe, "unlink").value(), "unlinked");
  EXPECT_EQ(mode_of(config), 0640u);
  EXPECT_EQ(mode_of(home.path() / "claude_desktop_config.json.velora-yedek"), 0640u);
  // Removing the last server leaves an empty "mcpServers" object rather than dropping the member.
  EXPECT_EQ(mcp_test::read_text(config), "{\n  \"e\": [],\n  \"mcpServers\": {},\n  \"\u00e7\": {}\n}\n");
}

// A configuration kept elsewhere behind a link (relative or absolute) is rewritten where it lives; the link
// stays a link.
TEST(McpClaudeDesktop, WritesThroughALinkedConfig) {
  for (const bool relative : {true, false}) {
    SCOPED_TRACE(relative ? "relative link" : "absolute link");
    mcp_test::scratch_dir home;
    const auto client = home.path() / "Claude";
    const auto real = home.path() / "dotfiles" / "claude.json";
    const std::string original = R"({"theme":"dark"})";
    mcp_test::write_text(real, original);
    std::filesystem::create_directories(client);
    const auto link = client / "claude_desktop_config.json";
    // The relative target counts from the link's own folder, so Claude/../dotfiles/claude.json is
    // the file meant. Resolving it against the working folder would miss it.
    std::filesystem::create_symlink(relative ? std::filesystem::path("../dotfiles/claude.json") : real, link);

    ASSERT_EQ(outcome_of(claude_desktop_in(client, exe, "link")), "linked");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const json written = json::parse(mcp_test::read_text(real));
    EXPECT_EQ(written["theme"], "dark");
    EXPECT_EQ(written["mcpServers"]["velora"]["command"], exe);
    // The backup goes beside the link in the client's folder, not beside the real file.
    EXPECT_EQ(mcp_test::read_text(client / "claude_desktop_config.json.velora-yedek"), original);
    EXPECT_EQ(outcome_of(claude_desktop_in(client, exe, "status")), "linked");
    // Both folders are searched because a leftover temporary file could lie next to the link or
    // next to its target.
    for (const auto& folder : {client, real.parent_path()}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".velora-tmp"), std::string::npos) << entry.path();
    }
  }
}

// A link planted under the backup's name is replaced by the copy, never written through.
TEST(McpClaudeDesktop, BackupCopyReplacesAPlantedLink) {
  mcp_test::scratch_dir home;
  const auto victim = home.path() / "victim.txt";
  mcp_test::write_text(victim, "keep me");
  const auto backup = home.path() / "claude_desktop_config.json.velora-yedek";
  std::filesystem::create_symlink(victim, backup);
  mcp_test::write_text(home.path() / "claude_desktop_config.json", R"({"theme":"dark"})");
  ASSERT_EQ(outcome_of(claude_desktop_in(home.path(), exe, "link")), "linked");
  // Opening the backup's name for writing would follow the link and put the config's text in here.
  EXPECT_EQ(mcp_test::read_text(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(backup));
  EXPECT_EQ(mcp_test::read_text(backup), R"({"theme":"dark"})");
}

// Both operations need the home folder before anything else.
TEST(McpRegistration, HomeMustBeSetAndUnicode) {
  const char* saved = std::getenv("HOME");
  // Copied before the loop, because setenv and unsetenv may invalidate the text that getenv
  // returned.
  const std::string saved_home = saved != nullptr ? saved : "";
  // The byte FF never occurs in UTF-8, so this HOME is set yet unusable, and it must give the same
  // error as an unset one. The cast gives both list elements one type, which the loop needs to
  // deduce.
  for (const char* home : {static_cast<const char*>(nullptr), "/tmp/\xFF"}) {
    if (home == nullptr)
      ::unsetenv("HOME");
    else
      ::setenv("HOME", home, 1);
    // "relink" is no known action, yet the HOME error must win, which shows that the home folder
    // is checked first.
    for (const char* action : {"status", "link", "relink"}) {
      EXPECT_EQ(outcome_of(velora_crm_lib::mcp::claude_desktop(action)), "error: HOME is not set");
      EXPECT_EQ(outcome_of(velora_crm_lib::mcp::claude_code(action)), "error: HOME is not set");
    }
  }
  if (saved != nullptr) ::setenv("HOME", saved_home.c_str(), 1);
}

TEST(McpClaudeDesktop, FolderFollowsXdgConfigHome) {
  using velora_crm_lib::mcp::claude_desktop_dir;
  // Builds a lookup that answers for XDG_CONFIG_HOME alone, so the folder rule is tested without
  // touching the real environment.
  auto env = [](std::optional<std::string> xdg) {
    return [xdg](const char* name) -> std::optional<std::string> {
      return std::string(name) == "XDG_CONFIG_HOME" ? xdg : std::nullopt;
    };
  };
  EXPECT_EQ(claude_desktop_dir("/h", env("/x")), "/x/Claude");
  EXPECT_EQ(claude_desktop_dir("/h", env(std::nullopt)), "/h/.config/Claude");
  // A relative value is ignored as if unset, giving the same .config folder under the home.
  EXPECT_EQ(claude_desktop_dir("/h", env("relative")), "/h/.config/Claude");
}

// A stand-in for the command-line tool: records its arguments, working folder and environment, and answers as
// told.
std::filesystem::path fake_cli(const std::filesystem::path& home, const std::string& body) {
  const auto path = home / ".local/bin/claude";
  // The call is recorded before the body runs, so a body that exits early, hangs or is killed
  // still leaves its line. One run adds one line, which lets tests count runs and check their
  // order.
  mcp_test::write_text(path, "#!/bin/sh\necho \"$PWD|$HOME|$PATH|$*\" >> \"$HOME/calls\"\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// Varying the command alone moves the status: exe gives "linked", another path "stale".
void write_claude_json(const std::filesystem::path& home, const std::string& command) {
  mcp_test::write_text(
      home / ".claude.json",
      json({{"mcpServers", {{"velora", {{"command", command}, {"args", {"--mcp"}}}}}}}).dump());
}

TEST(McpClaudeCode, StatusFromTheConfigFileAndTheTool) {
  mcp_test::scratch_dir home;
  const auto h = home.path();
  EXPECT_EQ(claude_code_in(h, exe, std::nullopt).status(), "not-installed");
  // No file exists at this path, so the status can't depend on running the tool; being given a
  // path is enough for "unlinked".
  EXPECT_EQ(claude_code_in(h, exe, h / "claude").status(), "unlinked");
  // A broken file counts as having no entry here, whereas the desktop side reports an error for
  // it.
  mcp_test::write_text(h / ".claude.json", "{broken");
  EXPECT_EQ(claude_code_in(h, exe, h / "claude").status(), "unlinked");
  mcp_test::write_text(h / ".claude.json", R"({"mcpServers":{"velora":{"command":7}}})");
  EXPECT_EQ(claude_code_in(h, exe, std::nullopt).status(), "not-installed");
  write_claude_json(h, exe);
  // An entry in the file outranks a missing tool for the status, but unlinking still needs the
  // tool and fails without it.
  EXPECT_EQ(claude_code_in(h, exe, std::nullopt).status(), "linked");
  EXPECT_EQ(outcome_of(claude_code_action(claude_code_in(h, exe, std::nullopt), "unlink")),
            "error: Claude Code doesn't seem to be installed.");
  write_claude_json(h, "/old/velora");
  EXPECT_EQ(claude_code_in(h, exe, std::nullopt).status(), "stale");
  // With no tool given either, the unknown action is still the error reported, so the action's
  // name is checked before the tool.
  EXPECT_EQ(outcome_of(claude_code_action(claude_code_in(h, exe, std::nullopt), "relink")),
            "error: unknown action relink");
}

// The script's second argument is the subcommand. For "mcp add --scope user velora -- <exe> --mcp"
// the seventh is the executable, which it writes as the command. The first remove exits with 1,
// and link must succeed regardless.
TEST(McpClaudeCode, LinkAndUnlinkRunTheTool) {
  mcp_test::scratch_dir home;
  const auto h = home.path();
  // The tool removes (failing: nothing there yet), then adds by writing .claude.json as the real one would.
  const auto cli = fake_cli(
      h,
      "case \"$2\" in\n"
      "  remove) [ -f \"$HOME/.claude.json\" ] || { echo 'No MCP server named velora' >&2; exit 1; }\n"
      "          echo '{}' > \"$HOME/.claude.json\" ;;\n"
      "  add) printf '{\"mcpServers\":{\"velora\":{\"command\":\"%s\"}}}' \"$7\" > \"$HOME/.claude.json\" "
      ";;\n"
      "esac");
  // One object serves all three actions, so the config has to be read anew for each: it is absent
  // now, has an entry after the link and none after the first unlink.
  const claude_code_in side(h, exe, cli);
  EXPECT_EQ(outcome_of(claude_code_action(side, "link")), "linked");
  EXPECT_EQ(outcome_of(claude_code_action(side, "unlink")), "unlinked");
  EXPECT_EQ(outcome_of(claude_code_action(side, "unlink")), "unlinked");  // nothing run the second time
  // The tool's own folder leads the PATH it is given.
  const std::string prefix = h.string() + "|" + h.string() + "|" + h.string() +
                             "/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin|";
  // Three recorded lines for three actions: link accounts for a remove and then an add, the first
  // unlink for one remove, the second for none. The prefix holds the working folder, HOME and
  // PATH.
  EXPECT_EQ(mcp_test::read_text(h / "calls"), prefix + "mcp remove --scope user velora\n" + prefix +
                                                  "mcp add --scope user velora -- " + exe + " --mcp\n" +
                                                  prefix + "mcp remove --scope user velora\n");
}

TEST(McpClaudeCode, FailuresOfTheTool) {
  std::string three_hundred;  // 400 two-byte characters, trimmed and cut to 300 characters
  // This makes 600 bytes, so a limit counted in bytes would stop after 150 characters and fail the
  // comparison.
  for (int i = 0; i < 300; ++i) three_hundred += "\u00e7";
  // The message comes from the tool's error output, not its exit code. A killed tool that wrote
  // nothing gives an empty message, and an invalid byte becomes U+FFFD. The last row writes far
  // more than a pipe holds, output first, so a reader that waits on the error pipe alone would
  // block for good.
  const struct {
    const char* label;
    std::string body;
    std::string outcome;
  } cases[] = {
      {"exit code with a long error text",
       "{ printf '  \\n'; for i in $(seq 400); do printf '\u00e7'; done; printf ' \\n'; } >&2; exit 3",
       "error: " + three_hundred},
      {"signal", "kill -9 $$", "error: "},
      {"error bytes not UTF-8", "printf 'bad \\377 byte' >&2; exit 1", "error: bad \uFFFD byte"},
      {"much output on both pipes",
       "head -c 3000000 /dev/zero; head -c 3000000 /dev/zero | tr '\\0' x >&2; exit 2",
       "error: " + std::string(300, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mcp_test::scratch_dir home;
    const claude_code_in side(home.path(), exe, fake_cli(home.path(), c.body));
    // The bodies ignore their arguments, so whichever subcommand link runs meets the same failure.
    EXPECT_EQ(outcome_of(claude_code_action(side, "link")), c.outcome);
  }
  mcp_test::scratch_dir home;
  // Here the tool can't be started at all, so the message is the system's text rather than
  // anything a tool printed.
  const claude_code_in missing(home.path(), exe, home.path() / "no-such-tool");
  EXPECT_EQ(outcome_of(claude_code_action(missing, "link")), "error: No such file or directory");
}

TEST(McpClaudeCode, AToolThatHangsIsStoppedAtTheTimeLimit) {
  mcp_test::scratch_dir home;
  // The child's own child keeps the pipes open too: both are ended with the process group.
  const claude_code_in side(home.path(), exe, fake_cli(home.path(), "sleep 30 & sleep 30"),
                            std::chrono::milliseconds(300));
  // A steady clock, so that a change of the system time can't distort the measured span.
  const auto start = std::chrono::steady_clock::now();
  // The message gives whole seconds, so the limit of 300 ms shows as 0.
  EXPECT_EQ(outcome_of(claude_code_action(side, "link")),
            "error: Claude Code didn't finish within 0 seconds, so Velora stopped it.");
  // Far below the 30 s of the hanging children, and room for a loaded machine to start and end them.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Linking stops at the first run that hangs rather than waiting as long again for the next one.
  const std::string calls = mcp_test::read_text(home.path() / "calls");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls;
  // Just the end is compared, since the start of the line holds the scratch folder's path.
  EXPECT_TRUE(calls.ends_with("|mcp remove --scope user velora\n")) << calls;
}

// Places are filled from the lowest rank upwards, so each newly added one must displace the
// previous answer: the listed system paths, .cursor extensions, .vscode extensions, .claude/local,
// then .local/bin. Adding them in another order would hide a wrong ranking.
TEST(McpClaudeCode, FindsTheToolInItsPlaces) {
  mcp_test::scratch_dir home;
  const auto h = home.path();
  const auto sys = h / "system/claude";
  const std::optional<std::string> no_path;
  EXPECT_EQ(find_claude_cli(h, {sys}, no_path), std::nullopt);
  mcp_test::write_text(sys, "");
  // A listed path that doesn't exist is passed over, and the search goes on to the next.
  EXPECT_EQ(find_claude_cli(h, {h / "missing", sys}, no_path), sys);
  const auto ext = [&](const char* editor, const char* name) {
    return h / editor / "extensions" / name / "resources/native-binary/claude";
  };
  mcp_test::write_text(ext(".cursor", "anthropic.claude-code-9.9.9"), "");
  EXPECT_EQ(find_claude_cli(h, {sys}, no_path), ext(".cursor", "anthropic.claude-code-9.9.9"));
  mcp_test::write_text(ext(".vscode", "anthropic.claude-code-2.0.10"), "");
  mcp_test::write_text(ext(".vscode", "anthropic.claude-code-2.0.9"), "");
  std::filesystem::create_directories(ext(".vscode", "anthropic.claude-code-3.0.0"));  // a folder is no tool
  // The folder name must start with the expected publisher and extension name; this one doesn't
  // and is ignored.
  mcp_test::write_text(ext(".vscode", "other.claude-code-9"), "");
  EXPECT_EQ(find_claude_cli(h, {sys}, no_path), ext(".vscode", "anthropic.claude-code-2.0.9"));
  mcp_test::write_text(h / ".claude/local/claude", "");
  EXPECT_EQ(find_claude_cli(h, {sys}, no_path), h / ".claude/local/claude");
  std::filesystem::create_directories(h / ".local/bin");
  std::filesystem::create_symlink(sys, h / ".local/bin/claude");
  // The link's own path is returned, not the file it points to.
  EXPECT_EQ(find_claude_cli(h, {sys}, no_path), h / ".local/bin/claude");
}

// After its usual places the tool is looked for on PATH: the first absolute folder holding an executable
// file.
TEST(McpClaudeCode, FindsTheToolOnPathLast) {
  mcp_test::scratch_dir home;
  const auto h = home.path();
  const auto tool = [&](const char* folder, mode_t mode) {
    const auto p = h / folder / "claude";
    mcp_test::write_text(p, "#!/bin/sh\n");
    ::chmod(p.c_str(), mode);
    return p;
  };
  const auto not_executable = tool("plain", 0644);
  const auto npm = tool("npm/bin", 0755);
  std::filesystem::create_directories(h / "folder/claude");  // a folder is no tool
  // The entries fail one by one: a relative folder, an empty entry between the two colons, a
  // missing folder, one where "claude" is itself a folder, and one whose file has mode 0644. The
  // last, with mode 0755, is the first that qualifies.
  const std::string path = "relative/bin::" + (h / "missing").string() + ":" + (h / "folder").string() + ":" +
                           not_executable.parent_path().string() + ":" + npm.parent_path().string();
  EXPECT_EQ(find_claude_cli(h, {}, path), npm);
  EXPECT_EQ(find_claude_cli(h, {}, std::nullopt), std::nullopt);
  // An empty PATH gives the same result as an unset one; the working folder isn't searched
  // instead.
  EXPECT_EQ(find_claude_cli(h, {}, ""), std::nullopt);
  const auto usual = tool(".local/bin", 0755);
  // The same PATH still leads to the npm copy, so this result shows that the usual place comes
  // first.
  EXPECT_EQ(find_claude_cli(h, {}, path), usual);
}

}  // namespace
