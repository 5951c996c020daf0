#pragma once
// Thin file-system helpers with errors as the operating system's text, for files another process reads or
// writes.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::files {

// Status checks follow symbolic links; "exists" means the entry's metadata can be read.
bool exists(const std::filesystem::path& path);
bool is_directory(const std::filesystem::path& path);
bool is_regular_file(const std::filesystem::path& path);
// Permission bits of an existing entry.
std::optional<mode_t> permissions_of(const std::filesystem::path& path);

// reserve_extra leaves room behind the data, for parsers that want padding after the text.
result<std::string> read_file(const std::filesystem::path& path, std::size_t reserve_extra = 0);
// The same into a string whose memory is reused from earlier reads.
status read_file_into(const std::filesystem::path& path, std::string& data, std::size_t reserve_extra = 0);

// Makes the folder with the rights 0700, whatever the umask: the app's folders hold the user's records. With
// `parents` the missing folders above it are made the same way, and an existing folder is accepted, its
// group and other rights taken away; without, an existing entry is an error, as for mkdir.
status make_private_dir(const std::filesystem::path& path, bool parents);

// Creates or replaces the file. With exact_mode the file ends up with exactly those permission bits, whatever
// the umask; otherwise new files get 0644 less the umask.
status write_file(const std::filesystem::path& path, std::string_view data,
                  std::optional<mode_t> exact_mode = std::nullopt);

}  // namespace velora_crm_lib::files
