#pragma once
// A stored records file handed to the page as the value it holds, so that the page parses it once into records
// instead of first into a text of the whole file: escaped to ASCII (the engine keeps it one byte a character), with
// the tag by which the store names that text (its length in UTF-16 code units and their 32-bit FNV-1a hash, base
// 36, as the page's textHash.ts writes it).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora_crm_lib {

// Bytes the parser may read past the end of the text: the buffer handed to records_reply must hold this many
// more than the text (only its capacity; the text's size is unchanged).
std::size_t records_text_padding();

// The bytes of the JSON text {"records":<the object>,"tag":"<tag>"} when `text` is one JSON object whose brackets
// outside strings nest no deeper than `nesting_limit` (a UTF-8 text without a byte-order mark); nothing otherwise,
// and the caller hands the file over as a text. `capacity` is the size of the buffer that holds `text`.
std::optional<std::vector<std::uint8_t>> records_reply(std::string_view text, std::size_t capacity, int nesting_limit);

// The store's tag of a UTF-8 text.
std::string text_tag(std::string_view utf8);

}  // namespace velora_crm_lib
