#pragma once
// The clocks, sleeps and inbox file operations of the tool server, behind one seam so tests can stand in for
// the desktop app and for failing disks without waiting or breaking real files.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::mcp {

struct system_seam {
  // Wall clock in milliseconds since 1970-01-01 UTC (negative before 1970).
  std::function<std::int64_t()> unix_ms;
  std::function<std::chrono::steady_clock::time_point()> monotonic_now;
  std::function<void(std::chrono::milliseconds)> sleep;
  std::function<long()> process_id;
  // Creates or replaces the file with the text.
  std::function<status(const std::filesystem::path&, std::string_view)> write_file;
  // Renames without ever replacing an existing entry; returns 0 or the errno value (EEXIST when to is taken).
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename_no_replace;
};

const system_seam& real_system();

// Whole days since 1970-01-01 in UTC for a wall-clock time; a time before 1970 counts as day 0.
std::int64_t days_since_epoch(std::int64_t unix_ms);

// now + wait, or the clock's largest time when that would overflow.
std::chrono::steady_clock::time_point saturating_deadline(std::chrono::steady_clock::time_point now,
                                                          std::uint64_t wait_ms);

}  // namespace velora_crm_lib::mcp
