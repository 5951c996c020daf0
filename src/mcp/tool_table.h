#pragma once
// The tool server's one table of its tools. tools/list, tools/call and every reply go through it: a name
// missing from it is an unknown tool at every step.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.h"
#include "mcp/share_file.h"
#include "mcp/tool_arguments.h"
#include "mcp/tool_reply.h"

namespace velora_crm_lib::mcp {

// A read tool answers from the share file; today_days is whole days since 1970-01-01 in UTC.
struct read_handler {
  tool_reply (*answer)(const share_file& share, const tool_arguments& arguments, std::int64_t today_days);
};

// A write tool drops one inbox item for the app. Every write tool names its note by a `title` argument,
// which the server checks and makes one line before compose sees it.
struct write_handler {
  // The inbox item's text, or the reply text of an argument error.
  result<std::string> (*compose)(const std::string& title, const tool_arguments& arguments);
  // The title the app gives the note, as the replies name it; stem is the inbox item's name without ".md".
  std::string (*stored_title)(const std::string& title, const std::string& stem);
  // The reply once the app has taken the item; "{}" stands for the stored title.
  std::string_view done_text;
};

struct tool_row {
  std::string_view name;
  std::string_view description;
  std::vector<tool_argument> arguments;
  std::variant<read_handler, write_handler> handler;
};

// Every tool, in the order tools/list gives them.
const std::vector<tool_row>& tool_table();

// The row of that name (compared exactly), or null.
const tool_row* find_tool(std::string_view name);

// The reply to a call of a name that has no row of the kind asked for.
tool_reply unknown_tool(std::string_view name);

// text with its one "{}" replaced by value.
std::string fill(std::string_view text, std::string_view value);

}  // namespace velora_crm_lib::mcp
