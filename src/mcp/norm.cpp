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
  // For the prefilter: how many characters lower-case to each character (255: too many or unknown to say),
  // and every pair of a lower-case form and another character that lower-cases to it, by lower-case form.
  std::array<unsigned char, 0x10000> preimages{};
  std::vector<std::pair<char16_t, char16_t>> others;
};

const fold_tables& tables() {
  static const std::unique_ptr<fold_tables> built = [] {
    auto t = std::make_unique<fold_tables>();
    for (char32_t c = 0; c < 0x10000; ++c) {
      t->lower[c] = static_cast<char16_t>(u_tolower(static_cast<UChar32>(c)));
      t->kinds[c] = kind_of(c);
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
      const char16_t l = t->lower[c];
      if (t->preimages[l] < 255) ++t->preimages[l];
      if (c != l) t->others.emplace_back(l, static_cast<char16_t>(c));
      // Folding is not a plain per-character mapping around these: leave them out of the prefilter
      // altogether.
      if (t->kinds[c] != kind::plain) t->preimages[l] = 255;
    }
    t->preimages['i'] = 255;    // ı and İ fold to i as well
    t->preimages[0x3C2] = 255;  // final sigma, from a capital sigma at the end of a word
    for (UChar32 c = 0x10000; c <= 0x10FFFF; ++c) {
      const UChar32 l = u_tolower(c);
      if (l < 0x10000) t->preimages[l] = 255;
    }
    std::sort(t->others.begin(), t->others.end());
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

namespace {

// The raw forms that fold to c one by one, or none when c can also come out of folding in other ways (white
// space, final sigma, a dot merged away, characters outside the tables).
std::vector<std::string> raw_forms(char32_t c) {
  // A dot above after ASCII i or I is merged away; ı and İ fold to i on their own.
  if (c == 'i') return {"i", "I", "\u0131", "\u0130"};
  const fold_tables& t = tables();
  if (c >= 0x10000 || t.lower[c] != c || t.preimages[c] == 255) return {};
  std::vector<std::string> forms(1);
  unicode::append_utf8(forms[0], c);
  const auto others = std::equal_range(t.others.begin(), t.others.end(), std::pair<char16_t, char16_t>(c, 0),
                                       [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto it = others.first; it != others.second; ++it)
    unicode::append_utf8(forms.emplace_back(), it->second);
  return forms;
}

constexpr std::size_t max_tests = 6;
constexpr std::size_t max_run = 32;
constexpr std::size_t scan_offsets = 2;

// A byte set as tests (x | bits) == value: two bytes one bit apart, as upper- and lower-case letters mostly
// are, take one test.
std::vector<std::pair<char, char>> byte_tests(std::vector<char> set) {
  std::vector<std::pair<char, char>> tests;
  while (!set.empty()) {
    const char a = set.back();
    set.pop_back();
    const auto partner = std::find_if(set.begin(), set.end(), [&](char b) {
      const auto bit = static_cast<unsigned char>(a ^ b);
      return (bit & (bit - 1)) == 0;
    });
    char bits = 0;
    if (partner != set.end()) {
      bits = static_cast<char>(a ^ *partner);
      set.erase(partner);
    }
    tests.emplace_back(bits, static_cast<char>(a | bits));
  }
  return tests;
}

}  // namespace

fold_prefilter::fold_prefilter(std::string_view key) {
  std::vector<std::vector<raw_form>> run;
  auto consider = [&] {
    if (run.size() > forms_.size()) forms_ = run;
    run.clear();
  };
  for (std::size_t pos = 0; pos < key.size() && forms_.size() < max_run;) {
    const auto texts = raw_forms(unicode::next_code_point(key, pos));
    if (texts.empty()) {
      consider();
      continue;
    }
    auto& forms = run.emplace_back();
    for (const std::string& text : texts) {
      raw_form& f = forms.emplace_back();
      std::memcpy(f.bytes, text.data(), text.size());
      f.size = static_cast<unsigned char>(text.size());
      f.dot_merges = text == "i" || text == "I";
    }
    // Any part of the run is a necessary condition too; a longer one would only cost memory per character
    // of the query.
    if (run.size() == max_run) consider();
  }
  consider();
  // A lone character is not worth a scan when it can be a single byte.
  if (forms_.size() == 1 &&
      std::any_of(forms_[0].begin(), forms_[0].end(), [](const raw_form& f) { return f.size == 1; })) {
    forms_.clear();
  }
  // Every way the first few bytes of a match can be spelt, byte by byte.
  std::size_t offsets = scan_offsets;
  std::vector<std::vector<char>> bytes(offsets);
  auto spell = [&](auto& self, std::size_t character, std::size_t offset) -> void {
    if (offset >= offsets) return;
    if (character == forms_.size()) {
      offsets = offset;  // a match can end here
      return;
    }
    for (const raw_form& f : forms_[character]) {
      for (std::size_t k = 0; k < f.size && offset + k < offsets; ++k)
        bytes[offset + k].push_back(f.bytes[k]);
      self(self, character + 1, offset + f.size);
      if (!f.dot_merges) continue;
      const char dot[] = {'\xCC', '\x87'};
      for (std::size_t k = 0; k < 2 && offset + f.size + k < offsets; ++k)
        bytes[offset + f.size + k].push_back(dot[k]);
      self(self, character + 1, offset + f.size + 2);
    }
  };
  if (!forms_.empty()) spell(spell, 0, 0);
  bytes.resize(offsets);
  for (auto& set : bytes) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    auto tests = byte_tests(std::move(set));
    if (tests.size() > max_tests) break;
    tests_at_.push_back(std::move(tests));
  }
  if (tests_at_.size() < 2) tests_at_.clear();
}

bool fold_prefilter::matches_at(std::string_view raw, std::size_t pos) const {
  for (const auto& forms : forms_) {
    // Valid UTF-8 has no form that begins another, so at most one form fits.
    const raw_form* fit = nullptr;
    for (const raw_form& f : forms) {
      if (raw.size() - pos >= f.size && std::memcmp(raw.data() + pos, f.bytes, f.size) == 0) {
        fit = &f;
        break;
      }
    }
    if (fit == nullptr) return false;
    pos += fit->size;
    if (fit->dot_merges && raw.size() - pos >= 2 && raw[pos] == '\xCC' && raw[pos + 1] == '\x87') pos += 2;
  }
  return true;
}

bool fold_prefilter::may_contain(std::string_view raw) const {
  if (forms_.empty()) return true;
  std::size_t pos = 0;
#if defined(__SSE2__)
  if (!tests_at_.empty()) {
    struct vector_test {
      __m128i bits, value;
    };
    vector_test tests[scan_offsets][max_tests];
    std::size_t counts[scan_offsets] = {};
    const std::size_t offsets = tests_at_.size();
    for (std::size_t k = 0; k < offsets; ++k) {
      for (const auto& [bits, value] : tests_at_[k])
        tests[k][counts[k]++] = {_mm_set1_epi8(bits), _mm_set1_epi8(value)};
    }
    // Positions where the next few bytes can start a match, sixteen at once.
    for (; pos + 15 + offsets <= raw.size(); pos += 16) {
      __m128i hits = _mm_set1_epi8(-1);
      for (std::size_t k = 0; k < offsets; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + pos + k));
        __m128i any = _mm_setzero_si128();
        for (std::size_t j = 0; j < counts[k]; ++j)
          any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_or_si128(block, tests[k][j].bits), tests[k][j].value));
        hits = _mm_and_si128(hits, any);
      }
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      while (mask != 0) {
        if (matches_at(raw, pos + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
        mask &= mask - 1;
      }
    }
  }
#endif
  for (; pos < raw.size(); ++pos) {
    if (matches_at(raw, pos)) return true;
  }
  return false;
}

std::string norm(std::string_view text) {
  norm_buffer buffer;
  return std::string(buffer.fold(text));
}

}  // namespace velora_crm_lib::mcp
