/*
 * Parses JSON without exceptions, so bad input comes back as a discarded value for callers to
 * test.
 */
#include "common/json_text.h"

namespace velora_crm_lib {

nlohmann::json parse_json_text(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace velora_crm_lib
