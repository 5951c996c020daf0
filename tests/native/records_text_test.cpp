// A records file handed to the page as the object it holds: the reply's text, its tag beside the page's, and the
// files that go as plain text instead.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/records_text.h"

namespace {

using nlohmann::json;
using velora_crm_lib::records_reply;
using velora_crm_lib::records_text_padding;
using velora_crm_lib::text_tag;

struct read_parts {
  std::vector<std::string> parts;
  std::string tag;
};

// The reply for `text`, held in a buffer with the parser's room after it, as the file service reads it.
std::optional<read_parts> reply_for(const std::string& text, int nesting_limit = 64,
                                    std::size_t part_size = std::size_t{1} << 20) {
  std::string buffer;
  buffer.reserve(text.size() + records_text_padding());
  buffer = text;
  auto reply = records_reply(buffer, buffer.capacity(), nesting_limit, part_size);
  if (!reply) return std::nullopt;
  read_parts read{{}, reply->tag};
  for (const auto& part : reply->parts) read.parts.emplace_back(part.begin(), part.end());
  return read;
}

// The parts joined as the page joins them: a name met again continues its array.
json joined(const read_parts& read) {
  json records = json::object();
  for (const auto& part : read.parts) {
    const json members = json::parse(part);
    for (const auto& [name, value] : members.items()) {
      if (!records.contains(name)) {
        records[name] = value;
        continue;
      }
      EXPECT_TRUE(records[name].is_array() && value.is_array()) << name;
      for (const auto& item : value) records[name].push_back(item);
    }
  }
  return records;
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
      "{}",
      nested(64),
  };
  for (const auto& text : texts) {
    auto reply = reply_for(text);
    ASSERT_TRUE(reply) << text;
    ASSERT_EQ(reply->parts.size(), 1u) << text;
    for (const char c : reply->parts[0]) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << text;
    EXPECT_EQ(joined(*reply), json::parse(text)) << text;
    EXPECT_EQ(reply->tag, text_tag(text)) << text;
  }
}

// Cut small, a file comes in many parts that join to the object it holds: arrays cut between their elements,
// whatever brackets, commas and spaces their strings and the text hold.
TEST(RecordsText, PartsJoinToTheObject) {
  const struct {
    const char* what;
    std::string text;
    std::size_t part_size;
  } cases[] = {
      {"many notes", R"({"notes":[{"id":"a","body":"<p>bir</p>"},{"id":"b","body":"<p>iki</p>"},{"id":"c"},{"id":"d"}],"domains":[{"d":"x.com.tr"}],"settings":{"dil":"tr"}})", 24},
      {"strings that look like structure", R"({"notes":["],[}{\",\"","\\","{\"a\":[1,2]}","ç,ğ]"],"x":"]"})", 8},
      {"spaces everywhere", " { \"a\" :\n [ 1 ,\t2 , [ 3 , 4 ] , { \"b\" : [ ] } ] , \"c\" : [ ] , \"d\" : null } ", 4},
      {"members larger than a part", R"({"a":"0123456789012345678901234567890123456789","b":[["0123456789012345678901234567890123456789"]],"c":1})", 10},
      {"one member per part", R"({"a":1,"b":2,"c":3,"d":[4],"e":{"f":[5,6]}})", 1},
      {"a name that is a prototype", R"({"__proto__":[1,2,3,4],"constructor":[5,6,7]})", 4},
  };
  for (const auto& c : cases) {
    auto reply = reply_for(c.text, 64, c.part_size);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_GT(reply->parts.size(), 2u) << c.what;
    EXPECT_EQ(joined(*reply), json::parse(c.text)) << c.what;
    EXPECT_EQ(reply->tag, text_tag(c.text)) << c.what;
  }
}

// A store's file: parts near their size, every one of them ASCII, the Turkish letters escaped.
TEST(RecordsText, LargeFileInPartsOfTheirSize) {
  json notes = json::array();
  for (int i = 0; i < 3000; ++i)
    notes.push_back({{"id", "n-" + std::to_string(i)}, {"title", "Çalışma notu " + std::to_string(i)},
                     {"body", "<p>" + std::string(200, 'x') + " ğüşiöç</p>"}});
  const std::string text = json{{"notes", notes}, {"domains", json::array()}, {"trash", json::array()}}.dump();
  constexpr std::size_t part_size = 64 * 1024;
  auto reply = reply_for(text, 64, part_size);
  ASSERT_TRUE(reply);
  EXPECT_GT(reply->parts.size(), 10u);
  for (const auto& part : reply->parts) {
    EXPECT_LT(part.size(), part_size + 400);
    for (const char c : part) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  }
  EXPECT_EQ(joined(*reply), json::parse(text));
}

// Random objects of every kind of value, written compact and indented, cut at every size: they join as they were.
TEST(RecordsText, RandomObjectsJoinAtAnyPartSize) {
  std::mt19937 random(51);
  const std::string letters[] = {"a", "ç", "\"", "\\", "]", "}", ",", "[", "{", ":", " ", "\n", "😀", "ğ"};
  const auto text = [&] {
    std::string out;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) out += letters[random() % std::size(letters)];
    return out;
  };
  std::function<json(int)> value = [&](int depth) -> json {
    switch (random() % (depth > 3 ? 4 : 6)) {
      case 0: return text();
      case 1: return static_cast<int>(random() % 2000) - 1000;
      case 2: return random() % 2 == 0 ? json(nullptr) : json(random() % 2 == 0);
      case 3: return 0.5 * static_cast<double>(random() % 100);
      case 4: {
        json array = json::array();
        for (int n = static_cast<int>(random() % 6); n > 0; --n) array.push_back(value(depth + 1));
        return array;
      }
      default: {
        json object = json::object();
        for (int n = static_cast<int>(random() % 5); n > 0; --n) object[text()] = value(depth + 1);
        return object;
      }
    }
  };
  for (int round = 0; round < 300; ++round) {
    json records = json::object();
    for (int n = static_cast<int>(random() % 6); n > 0; --n) records[text()] = value(1);
    const std::string written = records.dump(round % 2 == 0 ? -1 : 2);
    const std::size_t part_size = 1 + random() % 48;
    auto reply = reply_for(written, 64, part_size);
    ASSERT_TRUE(reply) << written;
    EXPECT_EQ(joined(*reply), records) << written << " cut at " << part_size;
  }
}

// A name given twice is settled by the page's own parse, as it always was: the file comes whole, as one part.
TEST(RecordsText, NameGivenTwiceComesWhole) {
  const std::string text = R"({"notes":[1,2,3,4,5,6],"notes":[7],"ç":"ğ"})";
  auto reply = reply_for(text, 64, 4);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->parts.size(), 1u);
  EXPECT_EQ(reply->parts[0], R"({"notes":[1,2,3,4,5,6],"notes":[7],"\u00e7":"\u011f"})");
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
  EXPECT_FALSE(records_reply(text, text.size(), 64, 1024));
}

}  // namespace
