// Large answers kept for the page to fetch: each is handed out once, under an address no one can guess, and
// dropped when nobody fetches it.
#include "lib/bridge/fetched_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;
using velora_crm_lib::bridge::fetched_replies;

GBytes* bytes_of(const std::string& text) { return g_bytes_new(text.data(), text.size()); }

std::string text_of(GBytes* bytes) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return std::string(data, size);
}

TEST(FetchedReplies, EachAnswerIsTakenOnceFromItsOwnAddress) {
  fetched_replies shelf;
  g_autoptr(GBytes) first = bytes_of("{\"records\":1}");
  g_autoptr(GBytes) second = bytes_of("{\"records\":2}");
  const std::string a = shelf.keep(first).value();
  const std::string b = shelf.keep(second).value();
  for (const auto& path : {a, b}) EXPECT_TRUE(std::regex_match(path, std::regex("/\\.velora-reply/[0-9a-f]{32}"))) << path;
  EXPECT_NE(a, b);

  struct take_case {
    std::string path;
    const char* expected;  // null: nothing kept there
  };
  const take_case cases[] = {
      {"/.velora-reply/", nullptr},
      {a.substr(0, a.size() - 1), nullptr},
      {a + "0", nullptr},
      {b, "{\"records\":2}"},
      {b, nullptr},  // a second fetch finds nothing
      {a, "{\"records\":1}"},
  };
  for (const auto& c : cases) {
    g_autoptr(GBytes) taken = shelf.take(c.path);
    if (c.expected == nullptr) {
      EXPECT_EQ(taken, nullptr) << c.path;
    } else {
      ASSERT_NE(taken, nullptr) << c.path;
      EXPECT_EQ(text_of(taken), c.expected);
    }
  }
  EXPECT_EQ(shelf.size(), 0u);
}

TEST(FetchedReplies, AddressesDoNotRepeat) {
  fetched_replies shelf;
  g_autoptr(GBytes) bytes = bytes_of("x");
  std::set<std::string> paths;
  for (int i = 0; i < 1000; ++i) paths.insert(shelf.keep(bytes).value());
  EXPECT_EQ(paths.size(), 1000u);
}

TEST(FetchedReplies, AnAnswerNobodyFetchesIsDropped) {
  fetched_replies shelf(20ms);
  g_autoptr(GBytes) bytes = bytes_of("{\"records\":{}}");
  const std::string path = shelf.keep(bytes).value();
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (shelf.size() > 0 && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(shelf.size(), 0u);
  EXPECT_EQ(shelf.take(path), nullptr);
  // Only the shelf's reference went: the caller's is still there.
  EXPECT_EQ(text_of(bytes), "{\"records\":{}}");
}

}  // namespace
