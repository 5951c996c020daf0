#pragma once
// The write tools create_note, append_to_note and check_tasks: each drops one Markdown item into the inbox
// folder of the data folder and waits for the running app to take it.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "mcp/system_seam.h"
#include "mcp/tool_arguments.h"
#include "mcp/tool_reply.h"

namespace velora_crm_lib::mcp {

inline constexpr const char* inbox_folder_name = "gelen";
inline constexpr const char* failure_folder_name = "hatali";
inline constexpr std::chrono::milliseconds inbox_poll_interval{250};

// Line ends become spaces (a CR LF pair two), then the ends are trimmed of white space.
std::string one_line(std::string_view text);

// Keeps appended content from reading as inbox header lines: a first non-blank line whose text before its
// first
// ":" is a header key gets a zero-width space in front.
std::string guard_header(std::string_view content);

// The inbox item text for the write tool of that name, or the reply text of an argument error (an unknown
// tool's for a name that is no write tool's row).
result<std::string> compose(std::string_view tool, const nlohmann::json& arguments);

// The handlers of the write tools' rows in the tool table: each tool's inbox item text, given its title made
// one line and not blank, and the title the app gives its note.
result<std::string> compose_create_note(const std::string& title, const tool_arguments& arguments);
result<std::string> compose_append_to_note(const std::string& title, const tool_arguments& arguments);
result<std::string> compose_check_tasks(const std::string& title, const tool_arguments& arguments);
std::string title_of_heading(const std::string& title, const std::string& stem);
std::string title_of_header(const std::string& title, const std::string& stem);
std::string title_of_task_header(const std::string& title, const std::string& stem);

// The open task texts ("- [ ] ..." lines) of the shared note with that title, for the failure hint.
std::vector<std::string> open_tasks(const std::filesystem::path& data_dir, std::string_view title);

// The write tool of that name, or the unknown-tool reply for a name that is no write tool's row.
tool_reply write_tool(const std::filesystem::path& data_dir, std::string_view name,
                      const nlohmann::json& arguments, std::uint64_t wait_ms, const system_seam& system);

}  // namespace velora_crm_lib::mcp
