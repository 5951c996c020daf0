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

// The inbox item text for the tool, or the reply text of an argument error.
result<std::string> compose(std::string_view tool, const nlohmann::json& arguments);

// The open task texts ("- [ ] ..." lines) of the shared note with that title, for the failure hint.
std::vector<std::string> open_tasks(const std::filesystem::path& data_dir, std::string_view title);

tool_reply write_tool(const std::filesystem::path& data_dir, std::string_view name,
                      const nlohmann::json& arguments, std::uint64_t wait_ms, const system_seam& system);

}  // namespace velora_crm_lib::mcp
