/*
 * Direction controls are stripped before the text is measured against its byte limit, so they use
 * up none of the room.
 */
#include "lib/shell/toolkit_text.h"

#include "common/unicode_text.h"

namespace velora_crm_lib {

namespace {

// U+202A-U+202E (E2 80 AA-AE) and U+2066-U+2069 (E2 81 A6-A9): embeddings, overrides and isolates, with which
// a page text could show "exe.gpj" as "jpg.exe".
bool direction_control_at(std::string_view text, std::size_t i) {
  if (i + 2 >= text.size() || text[i] != '\xE2') return false;
  // Plain char may be signed; 0xAA would then read as negative and fail the range checks.
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto third = static_cast<unsigned char>(text[i + 2]);
  return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

std::string without_direction_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (direction_control_at(text, i)) {
      // Together with the loop's own step this passes all three bytes.
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string cut_to(std::string_view given, std::size_t max_bytes) {
  std::string text = without_direction_controls(given);
  if (text.size() <= max_bytes) return text;
  constexpr std::string_view ellipsis = "\u2026";
  // The ellipsis is 3 bytes in UTF-8, so a cut label keeps at most 4093 bytes of text; a limit
  // below 3 would wrap the subtraction.
  return std::string(unicode::utf8_prefix(text, max_bytes - ellipsis.size())) + std::string(ellipsis);
}

}  // namespace

std::string shown_label(std::string_view text) { return cut_to(text, label_bytes); }

std::string shown_message(std::string_view text) { return cut_to(text, message_bytes); }

}  // namespace velora_crm_lib
