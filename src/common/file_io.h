#pragma once
// Thin file-system helpers with errors as the operating system's text, for files another process reads or
// writes.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/unique_fd.h"

namespace velora_crm_lib::files {

// Status checks follow symbolic links; "exists" means the entry's metadata can be read.
bool exists(const std::filesystem::path& path);
bool is_directory(const std::filesystem::path& path);
// A folder itself, not a symbolic link to one.
bool is_real_directory(const std::filesystem::path& path);
bool is_regular_file(const std::filesystem::path& path);
// Permission bits of an existing entry.
std::optional<mode_t> permissions_of(const std::filesystem::path& path);

// reserve_extra leaves room behind the data, for parsers that want padding after the text.
result<std::string> read_file(const std::filesystem::path& path, std::size_t reserve_extra = 0);
// The same into a string whose memory is reused from earlier reads.
status read_file_into(const std::filesystem::path& path, std::string& data, std::size_t reserve_extra = 0);

// What tells one version of a file from another without reading it: another file renamed into its place has
// another inode, and a write changes its size or its modification and change times.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const file_identity&) const = default;
};
file_identity identity_of(const struct stat& st);

// A regular file read whole, with the descriptor it was read through, still open.
struct opened_file {
  unique_fd fd;
  file_identity identity;
};
// Reads only a regular file of at most max_size bytes. What stands at the path is looked at before it is
// opened, and opened without blocking, so a FIFO or a device there is refused unread instead of stalling or
// streaming without end. reserve_extra as above.
result<opened_file> read_regular_file_into(const std::filesystem::path& path, std::string& data,
                                           std::size_t max_size, std::size_t reserve_extra = 0);

// Makes the folder with the rights 0700, whatever the umask: the app's folders hold the user's records. With
// `parents` the missing folders above it are made the same way, and an existing folder is accepted, its
// group and other rights taken away; without, an existing entry is an error, as for mkdir.
status make_private_dir(const std::filesystem::path& path, bool parents);

// Creates or replaces the file. With exact_mode the file ends up with exactly those permission bits, whatever
// the umask; otherwise new files get 0644 less the umask.
status write_file(const std::filesystem::path& path, std::string_view data,
                  std::optional<mode_t> exact_mode = std::nullopt);

}  // namespace velora_crm_lib::files
