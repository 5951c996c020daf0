#pragma once
// The tool server's protocol: JSON-RPC 2.0 over lines of standard input and output, four methods, seven
// tools.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/app_paths.h"
#include "mcp/system_seam.h"
#include "mcp/tool_reply.h"

namespace velora_crm_lib::mcp {

inline constexpr std::uint64_t default_wait_ms = 12000;
// A longer request line is answered with a JSON-RPC error (id null) and skipped up to its line feed, unread:
// the server's memory stays bounded whatever a client sends.
inline constexpr std::size_t max_line_length = std::size_t{16} << 20;

struct server_settings {
  std::filesystem::path data_dir;
  std::uint64_t wait_ms = default_wait_ms;
  const system_seam* system = &real_system();
};

// VELORA_MCP_WAIT_MS: an unsigned 64-bit decimal with at most one leading "+"; anything else gives the
// default.
std::uint64_t parse_wait_ms(const std::optional<std::string>& value);
server_settings settings_from_env(const env_lookup& env = process_env);

// The member's value when value is an object holding that member as a JSON text, else the empty text: how
// a request's method and a call's tool name are read. The tools' arguments are read by their schemas.
std::string s(const nlohmann::json& value, std::string_view member);

nlohmann::json ok(const nlohmann::json& id, nlohmann::json result);
nlohmann::json error(const nlohmann::json& id, int code, std::string_view message);

// The seven tool descriptions, in catalogue order.
nlohmann::json tools();

tool_reply call(const std::filesystem::path& data_dir, std::string_view name, const nlohmann::json& arguments,
                std::uint64_t wait_ms, const system_seam& system = real_system());

// The response to one request, or none for a notification (no id, or a null id). Anything but one JSON-RPC 2.0
// request (a batch, an id neither text, number nor null, another version) gets a -32600 error with id null.
std::optional<nlohmann::json> handle(const std::filesystem::path& data_dir, const nlohmann::json& request,
                                     std::uint64_t wait_ms, const system_seam& system = real_system());

// One input line (without its line feed) in, at most one output line (without its line feed) out. stop is set
// for a line that is not UTF-8, which ends the server.
struct line_outcome {
  std::optional<std::string> reply;
  bool stop = false;
};
line_outcome handle_line(std::string_view line, const server_settings& settings);

// The process loop over the given descriptors; returns 0. Lines longer than max_line_length are refused.
int serve(int input_fd, int output_fd, const server_settings& settings);

}  // namespace velora_crm_lib::mcp
