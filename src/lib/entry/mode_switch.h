#pragma once
// The one command-line decision of the executable.

#include <span>

namespace velora_crm_lib {

// True when an argument, the program path included, equals "--mcp" byte for byte; the first match ends the
// scan.
bool selects_tool_server(std::span<const char* const> args);

}  // namespace velora_crm_lib
