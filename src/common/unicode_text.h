#pragma once
// Unicode text helpers over UTF-8: validity, white space (Unicode's White_Space property, from ICU),
// trimming, collapsing and full lower-casing.

#include <cstddef>
#include <string>
#include <string_view>

namespace velora_crm_lib::unicode {

bool valid_utf8(std::string_view text);

// Every invalid sequence becomes U+FFFD (one per maximal invalid part, as WHATWG decoders do).
std::string lossy_utf8(std::string_view text);

bool is_white_space(char32_t c);

// The code point starting at text[pos] of valid UTF-8; pos moves past it.
char32_t next_code_point(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t c);

// U+FEFF is no Unicode white space, but the app's inbox reader treats it as such; callers that must agree
// with that reader pass with_bom.
enum class bom { not_space, with_bom };
std::string_view trim(std::string_view text, bom b = bom::not_space);
std::string_view trim_start(std::string_view text, bom b = bom::not_space);
bool is_blank(std::string_view text, bom b = bom::not_space);

// Runs of white space become one space; the ends are trimmed.
std::string collapse_white_space(std::string_view text);

// Full Unicode lower-casing with the root locale (İ becomes i + U+0307, final sigma handled).
std::string to_lower(std::string_view text);

std::size_t code_point_count(std::string_view text);
// The first n code points (all of the text when it is shorter).
std::string_view first_code_points(std::string_view text, std::size_t n);

// The longest start of the text of at most max_bytes bytes that does not end inside a code point.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace velora_crm_lib::unicode
