#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "mcp/read_tools.h"
#include "mcp/server.h"
#include "mcp/share_file.h"
#include "mcp/tool_arguments.h"
#include "mcp/write_tools.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
using velora_crm_lib::mcp::argument_kind;
using velora_crm_lib::mcp::tool_argument;
using velora_crm_lib::mcp::tool_arguments;

// A name without a row of the kind asked for is an unknown tool wherever it comes in: it is not listed, a
// call of it is refused, neither read nor write code answers it or builds a reply for it, and nothing is
// read or written on the disk. The data folder shares a note with tasks and a domain due, so code of any
// other tool that answered would show.
TEST(McpToolTable, ANameWithoutARowIsAnUnknownToolAtEveryStep) {
  mcp_test::scratch_dir dir;
  const json share = {
      {"notlar", json::array({{{"baslik", "T"}, {"icerik", "- [ ] a"}, {"guncellendi", "2025-01-05"}}})},
      {"domainler", json::array({{{"ad", "x.com"}, {"domain_bitis", "1970-01-02"}}})}};
  mcp_test::write_text(dir.path() / "paylasim.json", share.dump());
  std::filesystem::create_directory(dir.path() / "gelen");
  const json arguments = {{"title", "T"}, {"items", {"a"}}, {"content", "x"}, {"query", "a"}, {"days", 5}};
  const auto parsed = velora_crm_lib::mcp::parse_share(share.dump());
  ASSERT_TRUE(parsed);
  mcp_test::fake_system system;
  const auto seam = system.seam();

  std::vector<std::string> listed;
  for (const json& tool : velora_crm_lib::mcp::tools()) listed.push_back(tool["name"]);

  const struct {
    const char* label;
    std::string name;
    bool listed;  // a tool of another kind: listed and callable, but unknown to this kind's steps
    bool is_read_tool;
  } cases[] = {
      {"unknown name", "delete_all", false, false},
      {"empty name", "", false, false},
      {"case differs", "Check_tasks", false, false},
      {"trailing space", "upcoming_renewals ", false, false},
      {"NUL inside", std::string("list_notes\0x", 12), false, false},
      {"write tool asked of the read steps", "create_note", true, false},
      {"read tool asked of the write steps", "upcoming_renewals", true, true},
  };
  const auto unknown = [](const std::string& name) { return "Unknown tool: " + name; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), c.name), c.listed ? 1 : 0);
    if (!c.listed) {
      const auto called = velora_crm_lib::mcp::call(dir.path(), c.name, arguments, 0, seam);
      EXPECT_EQ(called.text, unknown(c.name));
      EXPECT_TRUE(called.is_error);
    }
    if (!c.is_read_tool) {
      const auto on_share = velora_crm_lib::mcp::read_tool_on(parsed.value(), c.name, arguments, 0);
      EXPECT_EQ(on_share.text, unknown(c.name));
      EXPECT_TRUE(on_share.is_error);
      const auto read = velora_crm_lib::mcp::read_tool(dir.path(), c.name, arguments, 0);
      EXPECT_EQ(read.text, unknown(c.name));
      EXPECT_TRUE(read.is_error);
    }
    if (c.listed && !c.is_read_tool) continue;
    const auto composed = velora_crm_lib::mcp::compose(c.name, arguments);
    EXPECT_EQ(composed.ok() ? "composed: " + composed.value() : composed.error(), unknown(c.name));
    const auto written = velora_crm_lib::mcp::write_tool(dir.path(), c.name, arguments, 0, seam);
    EXPECT_EQ(written.text, unknown(c.name));
    EXPECT_TRUE(written.is_error);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "gelen"));
  }
}

// Arguments are read as their schema declares them: a value of another type counts as absent, a whole
// number is held within the bounds its schema states, and members the schema does not name are not read.
TEST(McpToolTable, ArgumentsAreReadByTheirDeclaredKinds) {
  const tool_argument declared[] = {
      {.name = "t", .kind = argument_kind::text},
      {.name = "f", .kind = argument_kind::flag},
      {.name = "l", .kind = argument_kind::text_list, .min_items = 1},
      {.name = "n", .kind = argument_kind::whole_number, .minimum = 1, .maximum = 3650, .fallback = 30},
  };
  const struct {
    const char* label;
    json arguments;
    std::string text;
    bool flag;
    std::vector<std::string> texts;
    std::int64_t number;
  } cases[] = {
      {"all given", {{"t", "x"}, {"f", true}, {"l", {"a", "b"}}, {"n", 10}}, "x", true, {"a", "b"}, 10},
      {"all absent", json::object(), "", false, {}, 30},
      {"arguments not an object", json::array({"x", true}), "", false, {}, 30},
      {"arguments a text", R"({"t":"x"})", "", false, {}, 30},
      {"other types", {{"t", 5}, {"f", "true"}, {"l", "a"}, {"n", "10"}}, "", false, {}, 30},
      {"false and null", {{"t", nullptr}, {"f", false}, {"l", nullptr}, {"n", nullptr}}, "", false, {}, 30},
      {"only the texts of a list", {{"l", {"", 5, "b", nullptr, "b"}}}, "", false, {"", "b", "b"}, 30},
      {"a whole number written as a fraction", {{"n", 10.0}}, "", false, {}, 30},
      {"zero", {{"n", 0}}, "", false, {}, 1},
      {"negative", {{"n", -5}}, "", false, {}, 1},
      {"least signed", {{"n", std::numeric_limits<std::int64_t>::min()}}, "", false, {}, 1},
      {"past the maximum", {{"n", 99999}}, "", false, {}, 3650},
      {"largest unsigned", {{"n", std::numeric_limits<std::uint64_t>::max()}}, "", false, {}, 3650},
      {"the bounds themselves", {{"n", 3650}}, "", false, {}, 3650},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const tool_arguments read(declared, c.arguments);
    EXPECT_EQ(read.text("t"), c.text);
    EXPECT_EQ(read.flag("f"), c.flag);
    EXPECT_EQ(read.texts("l"), c.texts);
    EXPECT_EQ(read.whole_number("n"), c.number);
  }
  // A handler can read only what its schema declares, as it declares it.
  const tool_arguments read(declared, {{"other", "x"}, {"t", "x"}});
  EXPECT_THROW(read.text("other"), std::logic_error);
  EXPECT_THROW(read.flag("t"), std::logic_error);
  EXPECT_THROW(read.whole_number("l"), std::logic_error);
}

// The schema a client sees comes from the same declarations: sorted members, required names in their order,
// bounds and item counts as declared, no default.
TEST(McpToolTable, TheInputSchemaFollowsTheDeclarations) {
  const tool_argument declared[] = {
      {.name = "title", .kind = argument_kind::text, .required = true},
      {.name = "days", .kind = argument_kind::whole_number, .minimum = 1, .maximum = 3650, .fallback = 30},
      {.name = "create", .kind = argument_kind::flag, .description = "Create it"},
      {.name = "items", .kind = argument_kind::text_list, .required = true, .min_items = 1},
  };
  EXPECT_EQ(velora_crm_lib::mcp::input_schema(declared).dump(),
            R"({"properties":{"create":{"description":"Create it","type":"boolean"},)"
            R"("days":{"maximum":3650,"minimum":1,"type":"integer"},)"
            R"("items":{"items":{"type":"string"},"minItems":1,"type":"array"},"title":{"type":"string"}},)"
            R"("required":["title","items"],"type":"object"})");
  EXPECT_EQ(velora_crm_lib::mcp::input_schema({}).dump(), R"({"properties":{},"type":"object"})");
}

}  // namespace
