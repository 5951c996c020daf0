#include "common/records_text.h"

#include <simdjson.h>

#include <array>
#include <cstdint>

namespace velora_crm_lib {
namespace {

// The tag's hash over UTF-16 code units, fed as the text is walked.
struct unit_hash {
  std::uint32_t hash = 0x811c9dc5u;
  std::uint64_t length = 0;
  void add(std::uint32_t unit) {
    hash = (hash ^ unit) * 0x01000193u;
    ++length;
  }
  std::string tag() const {
    std::string digits;
    std::uint32_t rest = hash;
    do {
      digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36]);
      rest /= 36;
    } while (rest != 0);
    return std::to_string(length) + ":" + digits;
  }
};

// The code point of the UTF-8 sequence at `at` (well formed: the parser has checked it) and its length.
std::uint32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + i])); };
  const std::uint32_t lead = byte(0);
  if (lead < 0xe0) {
    length = 2;
    return ((lead & 0x1f) << 6) | (byte(1) & 0x3f);
  }
  if (lead < 0xf0) {
    length = 3;
    return ((lead & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
  }
  length = 4;
  return ((lead & 0x07) << 18) | ((byte(1) & 0x3f) << 12) | ((byte(2) & 0x3f) << 6) | (byte(3) & 0x3f);
}

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void escape_unit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
  static constexpr char hex[] = "0123456789abcdef";
  const std::array<char, 6> escaped{'\\', 'u', hex[(unit >> 12) & 15], hex[(unit >> 8) & 15], hex[(unit >> 4) & 15],
                                    hex[unit & 15]};
  append(out, std::string_view(escaped.data(), escaped.size()));
}

// Walks a UTF-8 text, giving each character's UTF-16 code units to `unit` and its bytes to `ascii` when it is
// ASCII.
template <typename Unit>
void for_each_unit(std::string_view text, Unit&& unit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      unit(static_cast<std::uint32_t>(c), true);
      ++i;
      continue;
    }
    std::size_t length = 1;
    const std::uint32_t point = decode(text, i, length);
    if (point >= 0x10000) {
      unit(0xd800 + ((point - 0x10000) >> 10), false);
      unit(0xdc00 + ((point - 0x10000) & 0x3ff), false);
    } else {
      unit(point, false);
    }
    i += length;
  }
}

}  // namespace

std::size_t records_text_padding() { return simdjson::SIMDJSON_PADDING; }

std::string text_tag(std::string_view utf8) {
  unit_hash hash;
  for_each_unit(utf8, [&](std::uint32_t unit, bool) { hash.add(unit); });
  return hash.tag();
}

std::optional<std::vector<std::uint8_t>> records_reply(std::string_view text, std::size_t capacity, int nesting_limit) {
  // The page's own parse refuses a byte-order mark; a parser that skipped it would accept a file the page sets aside.
  if (text.substr(0, 3) == "\xEF\xBB\xBF" || capacity < text.size() + simdjson::SIMDJSON_PADDING) return std::nullopt;
  // Nesting first, counted as the page counts it, so that the parser never walks a text the page would refuse.
  int depth = 0;
  bool in_string = false;
  // The reply's size, every character beyond ASCII written as one or two \uXXXX.
  std::size_t escaped = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xc0) escaped += byte >= 0xf0 ? 12 - 4 : byte >= 0xe0 ? 6 - 3 : 6 - 2;
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > nesting_limit) return std::nullopt;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  {
    // Checked whole (grammar, UTF-8) before anything is sent: the page parses the reply as it comes.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) return std::nullopt;
    if (root.type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  static constexpr std::string_view head = "{\"records\":";
  out.reserve(head.size() + escaped + 64);
  append(out, head);
  unit_hash hash;
  for_each_unit(text, [&](std::uint32_t unit, bool ascii) {
    hash.add(unit);
    // Outside strings a valid text is ASCII, so every other character is inside one, where \uXXXX stands for it.
    if (ascii) out.push_back(static_cast<std::uint8_t>(unit));
    else escape_unit(out, unit);
  });
  append(out, ",\"tag\":\"");
  append(out, hash.tag());
  append(out, "\"}");
  return out;
}

}  // namespace velora_crm_lib
