#pragma once
// Reading one whole JSON text from outside input.

#include <nlohmann/json.hpp>
#include <string_view>

namespace velora_crm_lib {

// The value of `text`, or a discarded value when it is not exactly one JSON value between JSON white space.
// The parser takes a NUL byte for the end of its input, which would hide whatever follows; a NUL is never
// part of a JSON text, so one anywhere makes the text invalid.
nlohmann::json parse_json_text(std::string_view text);

}  // namespace velora_crm_lib
