#pragma once
// A stored records file handed to the page as the value it holds, so that the page parses it into records instead
// of first into a text of the whole file, with the tag by which the store names that text (its length in UTF-16
// code units and their 32-bit FNV-1a hash, base 36, as the page's textHash.ts writes it).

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

// A records file cut into parts the page parses one at a time, so that no engine copy of the whole file is made on
// its way. Each part is the JSON text of an object holding some of the file's members, in their order, escaped to
// ASCII (the engine keeps it one byte a character); a member whose value is an array may run on over several parts,
// each holding the next of its elements under the same name. Joined in order (a name met again continues its
// array), the parts give the object the file holds. A file whose object names a member twice comes as one part,
// its own text, so that the page's parse settles it as it always has. `tag` is the store's tag of the whole text.
struct records_parts {
  std::vector<std::vector<std::uint8_t>> parts;
  std::string tag;
};

// The parts, each closed once it holds `part_size` bytes (so larger by one member or element at most), when
// `text` is one JSON object whose brackets outside strings nest no deeper than `nesting_limit` (a UTF-8 text
// without a byte-order mark); nothing otherwise, and the caller hands the file over as a text. `capacity` is the
// size of the buffer that holds `text`.
std::optional<records_parts> records_reply(std::string_view text, std::size_t capacity, int nesting_limit,
                                           std::size_t part_size);

// The store's tag of a UTF-8 text.
std::string text_tag(std::string_view utf8);

}  // namespace velora_crm_lib
