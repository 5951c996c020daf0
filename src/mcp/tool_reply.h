#pragma once
// What every tool answers: one text for the assistant and whether the call failed.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace velora_crm_lib::mcp {

struct tool_reply {
  std::string text;
  bool is_error = false;
};

// The member's value when value is an object holding that member as a JSON text, else the empty text.
std::string s(const nlohmann::json& value, std::string_view member);

}  // namespace velora_crm_lib::mcp
