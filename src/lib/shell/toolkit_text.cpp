#include "lib/shell/toolkit_text.h"

#include "common/unicode_text.h"

namespace velora_crm_lib {

namespace {

std::string cut_to(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  constexpr std::string_view ellipsis = "\u2026";
  return std::string(unicode::utf8_prefix(text, max_bytes - ellipsis.size())) + std::string(ellipsis);
}

}  // namespace

std::string shown_label(std::string_view text) { return cut_to(text, label_bytes); }

std::string shown_message(std::string_view text) { return cut_to(text, message_bytes); }

}  // namespace velora_crm_lib
