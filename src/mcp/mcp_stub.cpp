// Placeholder until the tool server lands: answers nothing and reports every registration as unavailable.
#include "mcp/mcp.h"

namespace velora_crm_lib::mcp {

int run() { return 0; }
result<std::string> claude_desktop(const std::string&) { return make_error("not available"); }
result<std::string> claude_code(const std::string&) { return make_error("not available"); }

}  // namespace velora_crm_lib::mcp
