#include "mcp/norm.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/unicode_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velora_crm_lib::mcp {
namespace {

// Per-character ICU calls would dominate a search, so ICU's mappings are taken once into tables. Only two
// characters lower-case differently in full than in simple mapping with the root locale: U+0130 (to i +
// U+0307, which the folding turns into i anyway) and U+03A3 (final sigma, which depends on its neighbours); a
// word holding U+03A3 goes through ICU whole.
enum class kind : unsigned char { plain, space, dot_above, sigma, turkish_i };

constexpr char32_t capital_dotted_i = 0x130;
constexpr char32_t dotless_i = 0x131;
constexpr char32_t combining_dot_above = 0x307;
constexpr char32_t capital_sigma = 0x3A3;

kind kind_of(char32_t c) {
  if (c == combining_dot_above) return kind::dot_above;
  if (c == capital_sigma) return kind::sigma;
  if (c == capital_dotted_i || c == dotless_i) return kind::turkish_i;
  return unicode::is_white_space(c) ? kind::space : kind::plain;
}

// Two-byte sequences (U+0080 to U+07FF) cover Turkish and most European letters: mapped straight to the bytes
// of their lower-case form.
struct two_byte_entry {
  kind k;
  unsigned char length;
  char bytes[3];
};

struct fold_tables {
  std::array<two_byte_entry, 0x800> two_byte{};
  std::array<char16_t, 0x10000> lower{};
  std::array<kind, 0x10000> kinds{};
};

const fold_tables& tables() {
  static const std::unique_ptr<fold_tables> built = [] {
    auto t = std::make_unique<fold_tables>();
    for (char32_t c = 0; c < 0x10000; ++c) {
      t->lower[c] = static_cast<char16_t>(u_tolower(static_cast<UChar32>(c)));
      t->kinds[c] = kind_of(c);
    }
    for (char32_t c = 0x80; c < 0x800; ++c) {
      std::string bytes;
      unicode::append_utf8(bytes, t->lower[c]);
      auto& e = t->two_byte[c];
      e.k = t->kinds[c];
      e.length = static_cast<unsigned char>(bytes.size());
      std::memcpy(e.bytes, bytes.data(), bytes.size());
    }
    return t;
  }();
  return *built;
}

constexpr std::array<char, 128> ascii_lower = [] {
  std::array<char, 128> t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return t;
}();

constexpr std::array<bool, 128> ascii_space = [] {
  std::array<bool, 128> t{};
  for (int i = 0x09; i <= 0x0D; ++i) t[i] = true;
  t[' '] = true;
  return t;
}();

// Writes the comparison form of text to out, which has room for three bytes per input byte; returns its
// length.
class folder {
 public:
  folder(std::string_view text, char* out) : in_(text), out_(out), o_(out) {}

  std::size_t run() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in_.data());
    const std::size_t n = in_.size();
    while (pos_ < n) {
#if defined(__SSE2__)
      if (!has_sigma_ && pos_ + 16 <= n && ascii_block(bytes + pos_)) continue;
#endif
      const unsigned char b = bytes[pos_];
      if (b < 0x80) {
        if (ascii_space[b]) {
          space(pos_, pos_ + 1);
        } else {
          const char l = ascii_lower[b];
          *o_++ = l;
          prev_space_ = false;
          dot_can_merge_ = l == 'i';
        }
        ++pos_;
        continue;
      }
      if (b < 0xE0) {
        const two_byte_entry& e = t_.two_byte[((b & 0x1F) << 6) | (bytes[pos_ + 1] & 0x3F)];
        character(e.k, e.bytes, e.length, pos_, pos_ + 2);
        pos_ += 2;
        continue;
      }
      std::size_t next = pos_;
      const char32_t c = unicode::next_code_point(in_, next);
      const kind k = c < 0x10000 ? t_.kinds[c] : kind::plain;
      const char32_t lower =
          c < 0x10000 ? t_.lower[c] : static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
      std::string encoded;  // short enough to stay inside the string itself
      unicode::append_utf8(encoded, lower);
      character(k, encoded.data(), encoded.size(), pos_, next);
      pos_ = next;
    }
    end_word(n);
    if (o_ > out_ && o_[-1] == ' ') --o_;
    return static_cast<std::size_t>(o_ - out_);
  }

 private:
  // One character at input bytes [start, after), with its lower-case bytes.
  void character(kind k, const char* lowered, std::size_t length, std::size_t start, std::size_t after) {
    switch (k) {
      case kind::space:
        space(start, after);
        return;
      case kind::dot_above:
        if (dot_can_merge_) {
          dot_can_merge_ = false;
          return;
        }
        break;
      case kind::turkish_i:
        *o_++ = 'i';
        prev_space_ = false;
        dot_can_merge_ = false;
        return;
      case kind::sigma:
        has_sigma_ = true;
        break;
      case kind::plain:
        break;
    }
    std::memcpy(o_, lowered, length);
    o_ += length;
    prev_space_ = false;
    dot_can_merge_ = false;
  }

  // White space at input bytes [start, after): ends the word and writes one space unless one is already
  // there.
  void space(std::size_t start, std::size_t after) {
    end_word(start);
    if (!prev_space_) *o_++ = ' ';
    prev_space_ = true;
    dot_can_merge_ = false;
    word_in_ = after;
    word_out_ = o_;
  }

  // A word with a capital sigma is lower-cased by ICU as a whole, for the final-sigma rule.
  void end_word(std::size_t word_end) {
    if (!has_sigma_) return;
    has_sigma_ = false;
    const std::string lowered = unicode::to_lower(in_.substr(word_in_, word_end - word_in_));
    o_ = word_out_;
    bool merge = false;
    for (std::size_t p = 0; p < lowered.size();) {
      const std::size_t start = p;
      const char32_t c = unicode::next_code_point(lowered, p);
      if (c == combining_dot_above && merge) {
        merge = false;
        continue;
      }
      merge = c == 'i';
      if (c == dotless_i) {
        *o_++ = 'i';
      } else {
        std::memcpy(o_, lowered.data() + start, p - start);
        o_ += p - start;
      }
    }
  }

#if defined(__SSE2__)
  // The ASCII bytes at the start of the next sixteen, at once, as far as no white-space run needs collapsing;
  // false leaves the next character to the byte loop.
  bool ascii_block(const unsigned char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned non_ascii = static_cast<unsigned>(_mm_movemask_epi8(block));
    unsigned k = non_ascii == 0 ? 16 : static_cast<unsigned>(__builtin_ctz(non_ascii));
    if (k < 4) return false;
    // White space: the space, or 0x09 to 0x0D.
    const __m128i is_blank = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
    const __m128i is_control =
        _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x08)), _mm_cmplt_epi8(block, _mm_set1_epi8(0x0E)));
    const __m128i spaces = _mm_or_si128(is_blank, is_control);
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(spaces)) & ((1u << k) - 1);
    if ((mask & 1u) != 0 && prev_space_) return false;
    if (const unsigned runs = mask & (mask >> 1); runs != 0) {
      k = static_cast<unsigned>(__builtin_ctz(runs)) + 1;  // up to the first space of the run
      mask &= (1u << k) - 1;
    }
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(block, _mm_set1_epi8('Z' + 1)));
    __m128i lowered = _mm_add_epi8(block, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
    lowered = _mm_or_si128(_mm_andnot_si128(spaces, lowered), _mm_and_si128(spaces, _mm_set1_epi8(' ')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o_), lowered);  // bytes past k are overwritten later
    o_ += k;
    pos_ += k;
    if (mask != 0) {
      const unsigned last = 31u - static_cast<unsigned>(__builtin_clz(mask));
      word_in_ = pos_ - k + last + 1;
      word_out_ = o_ - k + last + 1;
    }
    prev_space_ = (mask >> (k - 1)) & 1u;
    dot_can_merge_ = o_[-1] == 'i';
    return true;
  }
#endif

  const fold_tables& t_ = tables();
  std::string_view in_;
  char* out_;
  char* o_;
  std::size_t pos_ = 0;
  bool prev_space_ = true;  // nothing written yet: leading white space is dropped
  bool dot_can_merge_ = false;
  bool has_sigma_ = false;
  std::size_t word_in_ = 0;
  char* word_out_ = out_;
};

}  // namespace

std::string_view norm_buffer::fold(std::string_view text) {
  const std::size_t needed = text.size() * 3 + 16;
  if (capacity_ < needed) {
    capacity_ = std::max(needed, capacity_ * 2);
    data_.reset(new char[capacity_]);  // no zero-filling: every byte read is written first
  }
  return {data_.get(), folder(text, data_.get()).run()};
}

std::size_t find_form(std::string_view text, std::string_view key) {
  const std::size_t k = key.size();
  if (k > text.size()) return std::string_view::npos;
  std::size_t pos = 0;
#if defined(__SSE2__)
  if (k >= 2) {
    const __m128i first = _mm_set1_epi8(key.front());
    const __m128i last = _mm_set1_epi8(key.back());
    const char* p = text.data();
    for (; pos + k - 1 + 16 <= text.size(); pos += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + k - 1));
      unsigned mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
      while (mask != 0) {
        const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(mask));
        if (std::memcmp(p + at + 1, key.data() + 1, k - 2) == 0) return at;
        mask &= mask - 1;
      }
    }
  }
#endif
  const std::size_t rest = text.substr(pos).find(key);
  return rest == std::string_view::npos ? rest : pos + rest;
}

std::string norm(std::string_view text) {
  norm_buffer buffer;
  return std::string(buffer.fold(text));
}

}  // namespace velora_crm_lib::mcp
