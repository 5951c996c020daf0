#pragma once
// The assistant tool server and the registration of it with the two AI clients.

#include <string>

#include "common/result.h"

namespace velora_crm_lib::mcp {

// Reads standard input one line at a time and answers on standard output; returns 0 when input ends.
int run();

// Actions "status", "link", "unlink"; each yields a client status text or an error text.
result<std::string> claude_desktop(const std::string& action);
result<std::string> claude_code(const std::string& action);

}  // namespace velora_crm_lib::mcp
