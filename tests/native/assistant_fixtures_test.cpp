// The files the desktop app and the tool server hand each other, checked against the fixtures the front end's
// tests check too: the share and index files the app writes are read here, and the inbox items are exactly the
// texts this server writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "mcp/read_tools.h"
#include "mcp/share_file.h"
#include "mcp/write_tools.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
namespace mcp = velora_crm_lib::mcp;

const std::filesystem::path fixtures = std::filesystem::path(VELORA_TEST_SOURCE_DIR) / "tests/fixtures/assistant";

TEST(AssistantFixtures, InboxItemsAreTheTextsTheServerWrites) {
  const json cases = json::parse(mcp_test::read_text(fixtures / "inbox/cases.json"));
  // With an empty case list the loop would check nothing and the test would still pass.
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    const std::string file = c.at("file").get<std::string>();
    SCOPED_TRACE(file);
    const auto text = mcp::compose(c.at("tool").get<std::string>(), c.at("arguments"));
    ASSERT_TRUE(text) << text.error();
    // The comparison is on the whole text, so a change in spacing, key order or line ending made
    // on one side shows up as a failure.
    EXPECT_EQ(text.value(), mcp_test::read_text(fixtures / "inbox" / file));
  }
}

TEST(AssistantFixtures, ReadToolsAnswerFromTheAppsShareFile) {
  // The day is fixed so that the expected texts, which depend on the distance to today, stay the
  // same whenever the suite runs.
  const std::int64_t today = mcp::days_from_civil(2026, 1, 10);
  const auto reply = [&](const char* tool, const json& arguments) {
    return mcp::read_tool(fixtures, tool, arguments, today);
  };

  auto listed = reply("list_notes", json::object());
  EXPECT_FALSE(listed.is_error);
  // Notes are expected with the latest date first. A nested folder is printed as parent / child,
  // and a note without a folder has no dash part.
  EXPECT_EQ(listed.text,
            "5 note(s):\n"
            "- Toplantı Notları — Müşteriler / Acme (updated 2026-01-09)\n"
            "- C# — Projeler (updated 2026-01-09)\n"
            "- Alışveriş (updated 2026-01-08)\n"
            "- Eski klasörün notu (updated 2025-12-29)\n"
            "- Döngüdeki not — Döngü B / Döngü A (updated 1970-01-01)");
  // The folder filter ignores letter case and matches the inner folder's own name, while the
  // answer still prints the whole folder path.
  EXPECT_EQ(reply("list_notes", {{"folder", "ACME"}}).text,
            "1 note(s):\n- Toplantı Notları — Müşteriler / Acme (updated 2026-01-09)");

  // Title matching ignores case as well: "c#" finds the note "C#".
  const auto read = reply("read_note", {{"title", "c#"}});
  EXPECT_FALSE(read.is_error);
  EXPECT_EQ(read.text,
            "# C#\nFolder: Projeler · Updated: 2026-01-09\n\n"
            "Bakınız [belgeler](https://learn.example/cs?a=1&b=2) ve `var x = 1;`\n\n"
            "```\nclass A { }\n// \"tırnak\" ve \\ ters bölü\n```\n\n> Alıntı satırı");

  const auto found = reply("search_notes", {{"query", "istanbul"}});
  // Just the count line is compared, up to the first line break, leaving the layout of the matches
  // out of this check.
  EXPECT_EQ(found.text.substr(0, found.text.find('\n')), "1 match(es):");

  // Day numbers can be subtracted directly: from 2001-03-01 to 2026-01-10 is 9081 days. A renewal
  // that far in the past is still listed, although the window is 30 days ahead.
  const auto overdue = today - mcp::days_from_civil(2001, 3, 1);
  EXPECT_EQ(reply("upcoming_renewals", json::object()).text,
            "1 renewal(s) within 30 day(s):\n- acme.com.tr — Domain · Kayıt A.Ş. — 2001-03-01 (" +
                std::to_string(overdue) + " day(s) OVERDUE)");

  // The failure hint reads the checklist lines the app's Markdown conversion wrote.
  EXPECT_EQ(mcp::open_tasks(fixtures, "toplanti notlari"),
            (std::vector<std::string>{"Teklifi gönder", "İstanbul ofisini ara"}));
}

TEST(AssistantFixtures, TheAppsIndexFileOpensTheWriteGate) {
  const json index = json::parse(mcp_test::read_text(fixtures / "dizin.json"));
  EXPECT_TRUE(index.at("gelen_kutusu").at("klasor").is_string());

  // The write goes to a scratch folder holding a copy of the index and an empty gelen folder, so
  // the checked-in fixtures stay untouched.
  mcp_test::scratch_dir dir;
  std::filesystem::copy_file(fixtures / "dizin.json", dir.path() / "dizin.json");
  std::filesystem::create_directory(dir.path() / "gelen");
  mcp_test::fake_system system;
  const auto reply = mcp::write_tool(dir.path(), "create_note", {{"title", "T"}, {"content", "x"}}, 0, system.seam());
  EXPECT_FALSE(reply.is_error) << reply.text;
  // rfind with position 0 tests for a prefix: it returns 0 when the reply begins with "Queued:"
  // and npos otherwise.
  EXPECT_EQ(reply.text.rfind("Queued:", 0), 0u) << reply.text;
}

}  // namespace
