// The command grant: its check for each call, and the compiled-in grant of window main.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bridge_harness.h"
#include "lib/grant/command_grant.h"
#include "lib/grant/url_scope.h"

namespace {

using namespace velora_crm_lib::grant;
using velora_crm_lib::bridge::page_caller;

TEST(CommandGrant, CheckByCommandWindowAndOrigin) {
  const command_grant grant = bridge_harness::test_grant();
  struct check_case {
    const char* command;
    const char* window;
    const char* page;
    const char* refusal;  // nullptr: allowed
  };
  const check_case cases[] = {
      {"plugin:fs|read_dir", "main", "velora://localhost/", nullptr},
      {"plugin:fs|read_dir", "other", "velora://localhost/", "not allowed from window \"other\""},
      {"plugin:fs|read_dir", "main", "https://example.com/", "not allowed from window \"main\""},
      {"plugin:window|close", "main", "velora://localhost/", "not allowed by the command grant"},
      {"plugin:event|emit", "main", "velora://localhost/", "is denied"},
  };
  for (const auto& c : cases) {
    auto checked = check_command(grant, c.command, page_caller(c.window, c.page));
    if (c.refusal == nullptr) {
      EXPECT_TRUE(checked.ok()) << c.command << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked.ok()) << c.command;
      EXPECT_NE(checked.error().find(c.refusal), std::string::npos) << checked.error();
      EXPECT_EQ(checked.error().rfind(std::string("Command ") + c.command, 0), 0u) << checked.error();
    }
  }
}

TEST(CommandGrant, CommandGetsItsOwnAndItsServicesScope) {
  const command_grant grant = bridge_harness::test_grant();
  auto fs_scopes = check_command(grant, "plugin:fs|read_dir", bridge_harness::app_page()).value();
  ASSERT_NE(fs_scopes.command, nullptr);
  EXPECT_EQ(fs_scopes.command->allow.at(0).at("path"), "$APPDATA/gelen");
  EXPECT_EQ(fs_scopes.global, nullptr);  // the file service has no global scope

  auto opener = check_command(grant, "plugin:opener|open_url", bridge_harness::app_page()).value();
  EXPECT_EQ(opener.command, nullptr);
  ASSERT_NE(opener.global, nullptr);
  EXPECT_EQ(opener.global->allow.size(), 4u);
}

TEST(CommandGrant, OpenerOpensOnlyTheFourSchemes) {
  const command_grant grant = bridge_harness::test_grant();
  auto scopes = check_command(grant, "plugin:opener|open_url", bridge_harness::app_page()).value();
  struct url_case {
    const char* url;
    const char* opened;  // nullptr: refused
  };
  const url_case cases[] = {
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"http://example.com", "http://example.com"},
      {"HTTP://EXAMPLE.COM", "http://EXAMPLE.COM"},
      {"mailto:a@example.com", "mailto:a@example.com"},
      {"tel:+905551112233", "tel:+905551112233"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"data:text/html,<b>x</b>", nullptr},
      {"ftp://example.com", nullptr},
      {"https://exa mple.com", nullptr},
      {"https://example.com/\n", nullptr},
      {"example.com", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto checked = check_url(scopes, c.url);
    if (c.opened == nullptr) {
      EXPECT_FALSE(checked.ok()) << c.url;
    } else {
      ASSERT_TRUE(checked.ok()) << c.url << ": " << checked.error();
      EXPECT_EQ(checked.value(), c.opened);
    }
  }
}

TEST(CommandGrant, MalformedGrantIsRefused) {
  const char* bad[] = {
      "[]",
      R"({"allowed": {"fs|read_dir": []}})",
      R"({"allowed": {"plugin:fs|read_dir": [{"origin": "local", "windows": ["main"], "scope": 9}]}})",
      R"({"allowed": {"plugin:fs|read_dir": [{"origin": "elsewhere", "windows": ["main"]}]}})",
      R"({"scopes": {"one": {"allow": []}}})",
      R"({"globalScopes": {"opener": {"allow": ["https://*"]}}})",
  };
  for (const char* text : bad) EXPECT_FALSE(parse_command_grant(text).ok()) << text;
}

// The grant compiled into the app: 116 commands, each for window main and the local origin only.
TEST(CommandGrant, CompiledGrantOfWindowMain) {
  std::ifstream in(std::string(VELORA_TEST_SOURCE_DIR) + "/capabilities/main.json");
  if (!in) GTEST_SKIP() << "capabilities/main.json is not in this tree";
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parse_command_grant(text.str());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const command_grant& grant = parsed.value();

  EXPECT_EQ(grant.allowed.size(), 117u);
  EXPECT_TRUE(grant.denied.empty());
  for (const auto& [id, entries] : grant.allowed) {
    ASSERT_EQ(entries.size(), 1u) << id;
    EXPECT_EQ(entries[0].origin, origin_kind::local) << id;
    EXPECT_EQ(entries[0].windows, std::vector<std::string>{"main"}) << id;
    EXPECT_TRUE(entries[0].webviews.empty()) << id;
  }

  auto paths_of = [&](const char* command) {
    std::vector<std::string> out;
    auto scopes = check_command(grant, command, bridge_harness::app_page());
    EXPECT_TRUE(scopes.ok()) << command;
    if (scopes.ok() && scopes.value().command != nullptr) {
      for (const auto& v : scopes.value().command->allow) out.push_back(v.at("path"));
    }
    return out;
  };
  EXPECT_EQ(paths_of("plugin:fs|read_dir"), std::vector<std::string>{"$APPDATA/gelen"});
  EXPECT_EQ(paths_of("plugin:fs|stat"), std::vector<std::string>{"$APPDATA/gelen/*"});
  EXPECT_EQ(paths_of("plugin:fs|mkdir"),
            (std::vector<std::string>{"$APPDATA", "$APPDATA/gelen", "$APPDATA/gelen/hatali"}));
  EXPECT_EQ(paths_of("plugin:fs|write_text_file"),
            (std::vector<std::string>{"$APPDATA/data-backup.json", "$APPDATA/data-backup.json.part",
                                      "$APPDATA/data-journal.jsonl",
                                      "$APPDATA/data-journal-aside-????????-??????-???.jsonl",
                                      "$APPDATA/data-unusable.json",
                                      "$APPDATA/app-lock.txt", "$APPDATA/paylasim.json.tmp",
                                      "$APPDATA/dizin.json.tmp"}));
  EXPECT_EQ(paths_of("plugin:fs|read_text_file"),
            (std::vector<std::string>{"$APPDATA/data-backup.json", "$APPDATA/data-journal.jsonl",
                                      "$APPDATA/app-lock.txt", "$APPDATA/gelen/*"}));
  EXPECT_EQ(paths_of("plugin:fs|rename").size(), 12u);
  EXPECT_EQ(grant.global_scopes.count("fs"), 0u);
  ASSERT_EQ(grant.global_scopes.count("opener"), 1u);
  EXPECT_EQ(grant.global_scopes.at("opener").allow.size(), 4u);
  EXPECT_FALSE(check_command(grant, "plugin:window|close", bridge_harness::app_page()).ok());
}

}  // namespace
