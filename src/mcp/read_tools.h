#pragma once
// The read tools list_notes, search_notes, read_note and upcoming_renewals: answers from the share file only.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "mcp/share_file.h"
#include "mcp/tool_arguments.h"
#include "mcp/tool_reply.h"

namespace velora_crm_lib::mcp {

// The list line of one note: "- title — folder (updated YYYY-MM-DD)".
std::string line_for(const share_note& note);

// The handlers of the read tools' rows in the tool table.
tool_reply list_notes(const share_file& share, const tool_arguments& arguments, std::int64_t today_days);
tool_reply search_notes(const share_file& share, const tool_arguments& arguments, std::int64_t today_days);
tool_reply read_note(const share_file& share, const tool_arguments& arguments, std::int64_t today_days);
tool_reply upcoming_renewals(const share_file& share, const tool_arguments& arguments,
                             std::int64_t today_days);

// The read tool of that name, or the unknown-tool reply for a name that is no read tool's row. today_days:
// whole days since 1970-01-01 in UTC, for the renewal due dates.
tool_reply read_tool(const std::filesystem::path& data_dir, std::string_view name,
                     const nlohmann::json& arguments, std::int64_t today_days);
// The same over a share file already loaded.
tool_reply read_tool_on(const share_file& share, std::string_view name, const nlohmann::json& arguments,
                        std::int64_t today_days);

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar; month and day are not range-checked.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d);

}  // namespace velora_crm_lib::mcp
