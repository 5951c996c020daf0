#include "common/records_text.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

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

// Outside strings a valid text is ASCII, so every other character is inside one, where \uXXXX stands for it.
void append_escaped(std::vector<std::uint8_t>& out, std::string_view text) {
  for_each_unit(text, [&](std::uint32_t unit, bool ascii) {
    if (ascii) out.push_back(static_cast<std::uint8_t>(unit));
    else escape_unit(out, unit);
  });
}

// A walk over a text the parser has found valid, so it checks nothing.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// Where the string opening at `at` ends, past its closing quote.
std::size_t string_end(std::string_view text, std::size_t at) {
  for (++at; text[at] != '"'; ++at)
    if (text[at] == '\\') ++at;
  return at + 1;
}

// Where the value starting at `at` ends.
std::size_t value_end(std::string_view text, std::size_t at) {
  if (text[at] == '"') return string_end(text, at);
  if (text[at] == '{' || text[at] == '[') {
    int depth = 0;
    while (true) {
      const char c = text[at];
      if (c == '"') {
        at = string_end(text, at);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      else if ((c == '}' || c == ']') && --depth == 0) return at + 1;
      ++at;
    }
  }
  while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' && !is_space(text[at])) ++at;
  return at;
}

// The parts of an object whose members' names are unique: members in order, a part closed once it holds
// `part_size` bytes, an array member cut between two of its elements and opened again under its name in the next.
std::vector<std::vector<std::uint8_t>> cut_into_parts(std::string_view text, std::size_t part_size) {
  std::vector<std::vector<std::uint8_t>> parts;
  std::vector<std::uint8_t> part;
  bool empty = true;  // the part holds no member yet
  const auto open_part = [&] {
    part.clear();
    part.reserve(std::min(part_size + part_size / 8, text.size() + 16));
    part.push_back('{');
    empty = true;
  };
  const auto close_part = [&] {
    part.push_back('}');
    parts.push_back(std::move(part));
    part = {};
    open_part();
  };
  const auto open_member = [&](std::string_view name) {
    if (!empty) part.push_back(',');
    empty = false;
    append_escaped(part, name);
    part.push_back(':');
  };
  open_part();
  std::size_t at = skip_space(text, skip_space(text, 0) + 1);
  while (text[at] != '}') {
    const std::string_view name = text.substr(at, string_end(text, at) - at);
    at = skip_space(text, skip_space(text, at + name.size()) + 1);
    open_member(name);
    if (text[at] != '[') {
      const std::size_t end = value_end(text, at);
      append_escaped(part, text.substr(at, end - at));
      at = end;
    } else {
      part.push_back('[');
      bool first = true;
      at = skip_space(text, at + 1);
      while (text[at] != ']') {
        const std::size_t end = value_end(text, at);
        if (!first) part.push_back(',');
        first = false;
        append_escaped(part, text.substr(at, end - at));
        at = skip_space(text, end);
        if (text[at] == ',') at = skip_space(text, at + 1);
        if (part.size() >= part_size && text[at] != ']') {
          part.push_back(']');
          close_part();
          open_member(name);
          part.push_back('[');
          first = true;
        }
      }
      part.push_back(']');
      ++at;
    }
    if (part.size() >= part_size) close_part();
    at = skip_space(text, at);
    if (text[at] == ',') at = skip_space(text, at + 1);
  }
  if (!empty || parts.empty()) close_part();
  return parts;
}

}  // namespace

std::size_t records_text_padding() { return simdjson::SIMDJSON_PADDING; }

std::string text_tag(std::string_view utf8) {
  unit_hash hash;
  for_each_unit(utf8, [&](std::uint32_t unit, bool) { hash.add(unit); });
  return hash.tag();
}

std::optional<records_parts> records_reply(std::string_view text, std::size_t capacity, int nesting_limit,
                                           std::size_t part_size) {
  // The page's own parse refuses a byte-order mark; a parser that skipped it would accept a file the page sets aside.
  if (text.substr(0, 3) == "\xEF\xBB\xBF" || capacity < text.size() + simdjson::SIMDJSON_PADDING) return std::nullopt;
  // Nesting first, counted as the page counts it, so that the parser never walks a text the page would refuse.
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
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
  bool names_unique = true;
  {
    // Checked whole (grammar, UTF-8) before anything is sent: the page joins the parts as they come.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) return std::nullopt;
    simdjson::dom::object members;
    if (root.get_object().get(members) != simdjson::SUCCESS) return std::nullopt;
    std::unordered_set<std::string_view> names;
    for (const auto member : members) names_unique = names_unique && names.insert(member.key).second;
  }
  records_parts reply;
  reply.tag = text_tag(text);
  if (!names_unique) {
    std::vector<std::uint8_t> whole;
    append_escaped(whole, text);
    reply.parts.push_back(std::move(whole));
  } else {
    reply.parts = cut_into_parts(text, part_size);
  }
  return reply;
}

}  // namespace velora_crm_lib
