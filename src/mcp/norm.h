#pragma once
// The comparison form of titles, folders and queries: white space collapsed, full lower-casing, and the Turkish
// dotted and dotless i both folded to a plain "i".

#include <string>
#include <string_view>

namespace velora_crm_lib::mcp {

std::string norm(std::string_view text);
// Same as norm, written into out (cleared first) so a caller can reuse one buffer across many notes.
void norm_into(std::string_view text, std::string& out);

}  // namespace velora_crm_lib::mcp
