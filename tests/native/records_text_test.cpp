// A records file handed to the page as the object it holds: the reply's text, its tag beside the page's, and the
// files that go as plain text instead.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "common/records_text.h"

namespace {

using nlohmann::json;
using velora_crm_lib::records_reply;
using velora_crm_lib::records_text_padding;
using velora_crm_lib::text_tag;

// The reply for `text`, held in a buffer with the parser's room after it, as the file service reads it.
std::optional<std::string> reply_for(const std::string& text, int nesting_limit = 64) {
  std::string buffer;
  buffer.reserve(text.size() + records_text_padding());
  buffer = text;
  auto reply = records_reply(buffer, buffer.capacity(), nesting_limit);
  if (!reply) return std::nullopt;
  return std::string(reply->begin(), reply->end());
}

std::string nested(int depth) { return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; }

// Both sides of the bridge tag the same texts alike: the page's tests read the same file.
TEST(RecordsText, TagsAsThePageDoes) {
  std::ifstream in(std::string(VELORA_TEST_SOURCE_DIR) + "/tests/fixtures/store/text_tags.json");
  std::stringstream text;
  text << in.rdbuf();
  const json cases = json::parse(text.str());
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) EXPECT_EQ(text_tag(c["text"].get<std::string>()), c["tag"]) << c["text"];
}

TEST(RecordsText, ObjectComesAsItsValueInAscii) {
  const std::string texts[] = {
      R"({"notes":[{"title":"Çağrı ödeme İzmir","body":"<p>😀 gülen \"yüz\"\n</p>"}],"domains":[]})",
      " {\"notes\":[],\"n\":[1.5e3,-0,null,true,\"\\u00e7\"]} \n",
      nested(64),
  };
  for (const auto& text : texts) {
    auto reply = reply_for(text);
    ASSERT_TRUE(reply) << text;
    for (const char c : *reply) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << text;
    const json value = json::parse(*reply);
    EXPECT_EQ(value["records"], json::parse(text)) << text;
    EXPECT_EQ(value["tag"], text_tag(text)) << text;
  }
}

// Whatever the page would not take as records goes as its text, so the page decides as it always has.
TEST(RecordsText, OtherFilesGoAsText) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"an array", R"([{"notes":[]}])"},
      {"a string", R"("notes")"},
      {"cut short", R"({"notes":[{"title":"a"})"},
      {"two values", R"({"notes":[]} {})"},
      {"a byte-order mark", "\xEF\xBB\xBF{\"notes\":[]}"},
      {"not UTF-8", "{\"notes\":\"\xC3\x28\"}"},
      {"a NUL", std::string("{\"notes\":[]}\0", 13)},
      {"deeper than the limit", nested(65)},
  };
  for (const auto& c : cases) EXPECT_FALSE(reply_for(c.text)) << c.what;
}

TEST(RecordsText, BufferWithoutTheParsersRoomGoesAsText) {
  const std::string text = R"({"notes":[]})";
  EXPECT_FALSE(records_reply(text, text.size(), 64));
}

}  // namespace
