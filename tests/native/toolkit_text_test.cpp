// Page texts as the shell's dialogs, edit menu and tooltip show them.

#include "lib/shell/toolkit_text.h"

#include <gtest/gtest.h>

#include <string>

using velora_crm_lib::message_bytes;
using velora_crm_lib::shown_label;
using velora_crm_lib::shown_message;

namespace {

TEST(ToolkitText, DropsTheCharactersThatReorderText) {
  struct text_case {
    const char* what;
    std::string given;
    std::string shown;
  };
  const text_case cases[] = {
      {"a right-to-left override", "Dosya: \u202Eexe.gpj", "Dosya: exe.gpj"},
      {"every embedding, override and pop", "\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee", "abcde"},
      {"every isolate", "\u2066a\u2067b\u2068c\u2069", "abc"},
      {"their neighbours stay", "\u2029\u202F\u2065\u206A\u200F", "\u2029\u202F\u2065\u206A\u200F"},
      {"Turkish and Arabic letters stay", "Şükrü \u0645\u0631\u062D\u0628\u0627", "Şükrü \u0645\u0631\u062D\u0628\u0627"},
      {"a lead byte at the very end", std::string("x\xE2\x80"), std::string("x\xE2\x80")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown_message(c.given), c.shown) << c.what;
    EXPECT_EQ(shown_label(c.given), c.shown) << c.what;
  }
}

TEST(ToolkitText, CutsWhatIsLeftAfterTheDrop) {
  // Override characters never count against the room, so a long run of them cannot push the text out.
  std::string padded;
  for (int i = 0; i < 30000; ++i) padded += "\u202E";  // 90,000 bytes: more than either room
  padded += "görünür";
  EXPECT_EQ(shown_label(padded), "görünür");
  EXPECT_EQ(shown_message(padded), "görünür");

  const std::string long_text(message_bytes + 10, 'a');
  const std::string shown = shown_message("\u202E" + long_text);
  EXPECT_EQ(shown.size(), message_bytes);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
}

}  // namespace
