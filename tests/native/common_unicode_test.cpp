/*
 * Checks the UTF-8 helpers against tables of byte strings: validity, replacement of bad bytes,
 * cuts at a byte limit, trimming and lower-casing. The tests share no state. The last one turns to
 * environment values and passes a lambda as the environment, so bad bytes can be fed in without
 * touching the process.
 */
#include <gtest/gtest.h>

#include "common/app_paths.h"
#include "common/unicode_text.h"

namespace {

namespace u = velora_crm_lib::unicode;

// A truncated but so far valid start of a sequence becomes one U+FFFD, and a byte that fits
// nowhere becomes one of its own. So E2 82 before x gives one, while ED A0 80 gives three, because
// A0 may not follow ED.
TEST(CommonUnicode, Utf8ValidityAndReplacement) {
  const struct {
    std::string in;
    bool valid;
    std::string lossy;
  } cases[] = {
      {"plain \u00e7\u20ac\U0001F600", true, "plain \u00e7\u20ac\U0001F600"},
      {"a\xFF"
       "b",
       false,
       "a\uFFFD"
       "b"},
      {"\xC3", false, "\uFFFD"},  // cut short at the end
      {"\xE2\x82"
       "x",
       false,
       "\uFFFD"
       "x"},                                                    // one replacement for the truncated sequence
      {"\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xC0\xAF", false, "\uFFFD\uFFFD"},                      // overlong
      {"\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(u::valid_utf8(c.in), c.valid);
    EXPECT_EQ(u::lossy_utf8(c.in), c.lossy);
  }
}

// A cut never splits a code point: a text the toolkit takes must stay valid UTF-8.
TEST(CommonUnicode, Utf8PrefixEndsOnACodePoint) {
  const struct {
    std::string in;
    std::size_t max_bytes;
    std::string out;
  } cases[] = {
      {"abc", 3, "abc"},
      {"abc", 2, "ab"},
      {"a\u00e7", 2, "a"},               // ç is two bytes
      {"a\u00e7", 3, "a\u00e7"},
      {"ab\u20ac", 4, "ab"},             // € is three bytes
      {"a\U0001F600b", 4, "a"},          // an emoji is four
      {"a\U0001F600b", 5, "a\U0001F600"},
      {"\U0001F600", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in + " / " + std::to_string(c.max_bytes));
    EXPECT_EQ(u::utf8_prefix(c.in, c.max_bytes), c.out);
    EXPECT_TRUE(u::valid_utf8(u::utf8_prefix(c.in, c.max_bytes)));
  }
}

TEST(CommonUnicode, WhiteSpace) {
  EXPECT_EQ(u::trim("\u3000\t a b\u00a0\u2029"), "a b");
  // U+FEFF is not white space in Unicode, so a plain trim keeps it.
  EXPECT_EQ(u::trim("\ufeffa\ufeff"), "\ufeffa\ufeff");
  // Marks and spaces must go in one pass: taking off the marks alone would leave " a ".
  EXPECT_EQ(u::trim("\ufeff a \ufeff", u::bom::with_bom), "a");
  EXPECT_EQ(u::collapse_white_space("  a \u2003\n b\u0085c  "), "a b c");
  EXPECT_TRUE(u::is_blank(" \u180e") == false);  // U+180E is no longer white space
  // The limit counts code points, not bytes: these three take four bytes, as U+0130 needs two.
  EXPECT_EQ(u::first_code_points("\u0130stanbul", 3), "\u0130st");
  // Lower-casing can lengthen a text: U+0130 becomes i and a combining dot, three bytes for two.
  // The sigma that ends the word takes its final form, the one inside does not.
  EXPECT_EQ(u::to_lower("\u0130I\u03a3\u039f\u03a3"), "i\u0307i\u03c3\u03bf\u03c2");
}

TEST(CommonUnicode, EnvironmentValuesMustBeUtf8) {
  auto env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "HOME") return std::string("/h\xFF");
    if (std::string(name) == "VELORA_DATA_DIR") return std::string("/d\xC3");
    return std::nullopt;
  };
  EXPECT_EQ(velora_crm_lib::unicode_value(env, "HOME"), std::nullopt);
  // Neither variable is usable here, so the path stays relative, with no home folder before it.
  EXPECT_EQ(velora_crm_lib::tool_server_data_dir(env), ".local/share/dev.norvik.velora");
}

}  // namespace
