#pragma once
// What every tool answers: one text for the assistant and whether the call failed.

#include <string>

namespace velora_crm_lib::mcp {

struct tool_reply {
  std::string text;
  bool is_error = false;
};

}  // namespace velora_crm_lib::mcp
