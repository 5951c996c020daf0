#include "mcp/norm.h"

#include <unicode/uchar.h>

#include <array>
#include <memory>

#include "common/unicode_text.h"

namespace velora_crm_lib::mcp {
namespace {

// Search lower-cases every note body at every call, so per-character ICU calls are replaced by tables built once
// from ICU. Only two characters lower-case differently in full than in simple mapping with the root locale:
// U+0130 (to i + U+0307, which the folding turns into i anyway) and U+03A3 (final sigma, which depends on its
// neighbours); words holding U+03A3 go through ICU whole.
struct bmp_tables {
  std::array<char16_t, 0x10000> lower{};
  std::array<bool, 0x10000> space{};
};

const bmp_tables& tables() {
  static const std::unique_ptr<bmp_tables> built = [] {
    auto t = std::make_unique<bmp_tables>();
    for (char32_t c = 0; c < 0x10000; ++c) {
      t->lower[c] = static_cast<char16_t>(u_tolower(static_cast<UChar32>(c)));
      t->space[c] = unicode::is_white_space(c);
    }
    return t;
  }();
  return *built;
}

constexpr std::array<char, 256> ascii_lower = [] {
  std::array<char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return t;
}();

constexpr std::array<bool, 256> ascii_space = [] {
  std::array<bool, 256> t{};
  for (int i = 0x09; i <= 0x0D; ++i) t[i] = true;
  t[' '] = true;
  return t;
}();

constexpr char32_t capital_dotted_i = 0x130;
constexpr char32_t dotless_i = 0x131;
constexpr char32_t combining_dot_above = 0x307;
constexpr char32_t capital_sigma = 0x3A3;

bool space_at(const bmp_tables& t, char32_t c) { return c < 0x10000 ? t.space[c] : false; }

// Folds one already lower-cased word: i + U+0307 becomes i (each pair once, as a left-to-right replace does),
// then ı becomes i.
void fold_lowered_word(std::string_view word, std::string& out) {
  bool dot_can_merge = false;
  std::size_t pos = 0;
  while (pos < word.size()) {
    const std::size_t start = pos;
    const char32_t c = unicode::next_code_point(word, pos);
    if (c == combining_dot_above && dot_can_merge) {
      dot_can_merge = false;
      continue;
    }
    dot_can_merge = c == 'i';
    if (c == dotless_i) {
      out.push_back('i');
    } else {
      out.append(word.substr(start, pos - start));
    }
  }
}

}  // namespace

void norm_into(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  const bmp_tables& t = tables();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t pos = 0;
  bool first_word = true;
  while (pos < n) {
    // Skip white space between words.
    if (bytes[pos] < 0x80) {
      if (ascii_space[bytes[pos]]) {
        ++pos;
        continue;
      }
    } else {
      std::size_t next = pos;
      if (space_at(t, unicode::next_code_point(text, next))) {
        pos = next;
        continue;
      }
    }
    if (!first_word) out.push_back(' ');
    first_word = false;
    const std::size_t word_in = pos;
    const std::size_t word_out = out.size();
    bool has_sigma = false;
    bool dot_can_merge = false;
    while (pos < n) {
      const unsigned char b = bytes[pos];
      if (b < 0x80) {
        if (ascii_space[b]) break;
        const char l = ascii_lower[b];
        out.push_back(l);
        dot_can_merge = l == 'i';
        ++pos;
        continue;
      }
      std::size_t next = pos;
      const char32_t c = unicode::next_code_point(text, next);
      if (space_at(t, c)) break;
      pos = next;
      if (c == combining_dot_above && dot_can_merge) {
        dot_can_merge = false;
        continue;
      }
      dot_can_merge = false;
      if (c == capital_dotted_i || c == dotless_i) {
        out.push_back('i');
        continue;
      }
      if (c == capital_sigma) has_sigma = true;
      const char32_t lower = c < 0x10000 ? t.lower[c] : static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
      unicode::append_utf8(out, lower);
    }
    if (has_sigma) {
      out.resize(word_out);
      fold_lowered_word(unicode::to_lower(text.substr(word_in, pos - word_in)), out);
    }
  }
}

std::string norm(std::string_view text) {
  std::string out;
  norm_into(text, out);
  return out;
}

}  // namespace velora_crm_lib::mcp
