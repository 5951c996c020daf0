/*
 * Supplies the real clocks, sleep, process id and file operations behind system_seam, plus two
 * pieces of time arithmetic that stay within range. real_system builds one shared seam on first
 * use and returns it by reference.
 */
#include "mcp/system_seam.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/file_io.h"

namespace velora_crm_lib::mcp {
namespace {

int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  // Only these two errors mean the flag is unsupported; others, such as EEXIST, go back to the
  // caller without trying the link.
  if (err != EINVAL && err != ENOSYS) return err;
  // File systems without RENAME_NOREPLACE: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

const system_seam& real_system() {
  static const system_seam seam{
      [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      },
      [] { return std::chrono::steady_clock::now(); },
      [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); },
      [] { return static_cast<long>(::getpid()); },
      // Inbox items hold the user's notes: readable by the user alone.
      [](const std::filesystem::path& path, std::string_view text) {
        return files::write_file(path, text, 0600);
      },
      rename_no_replace,
  };
  return seam;
}

// 86,399,999 ms is still day 0 and 86,400,000 ms is day 1.
std::int64_t days_since_epoch(std::int64_t unix_ms) { return unix_ms <= 0 ? 0 : unix_ms / 86'400'000; }

std::chrono::steady_clock::time_point saturating_deadline(std::chrono::steady_clock::time_point now,
                                                          std::uint64_t wait_ms) {
  using clock = std::chrono::steady_clock;
  const auto headroom = std::chrono::duration_cast<std::chrono::milliseconds>(clock::time_point::max() - now);
  // Compared before adding, since the sum could overflow the clock's ticks. Past this test wait_ms
  // is below the headroom, so the signed cast keeps its value.
  if (headroom.count() <= 0 || wait_ms >= static_cast<std::uint64_t>(headroom.count()))
    return clock::time_point::max();
  return now + std::chrono::milliseconds(static_cast<std::int64_t>(wait_ms));
}

}  // namespace velora_crm_lib::mcp
