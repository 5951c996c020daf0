/*
 * Scans the arguments for an exact "--mcp", stepping over null entries; "--mcp=1" does not count.
 */
#include "lib/entry/mode_switch.h"

#include <cstring>

namespace velora_crm_lib {

bool selects_tool_server(std::span<const char* const> args) {
  for (const char* arg : args) {
    if (arg != nullptr && std::strcmp(arg, "--mcp") == 0) return true;
  }
  return false;
}

}  // namespace velora_crm_lib
