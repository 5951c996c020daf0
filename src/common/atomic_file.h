#pragma once
// Whole-file writes that readers never see half done: a temporary file in the target's folder, flushed to the
// disk, then renamed over the target and the folder flushed, so the rename survives a power loss too. Every file
// another process (or the next start) reads is written so.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::files {

// The system calls of a file write, behind a seam so tests can fail them like a full disk. Each returns what
// the system call returns and leaves errno set on failure.
struct write_seam {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> sync;  // a file's, or a folder's after an entry in it changed
  std::function<int(int from_folder, const char* from, int to_folder, const char* to)> rename;
};

const write_seam& real_write_seam();

// Flushes a folder's entries: after a rename or a new file there, until this returns, a power loss may undo
// them. A file system that cannot flush a folder (EINVAL) has nothing to flush.
int sync_folder(const write_seam& seam, int folder_fd);

struct atomic_write_options {
  // Permission bits of a file that does not exist yet (an existing file keeps its own); without a value the
  // usual 0666 less the umask.
  std::optional<mode_t> new_file_mode;
  // Gives an existing file new_file_mode as well instead of keeping its own bits.
  bool replace_mode = false;
  // A fixed ending for the temporary file, whose name is then the target's with it appended (for readers that
  // expect that name); without a value a fresh hidden name beside the target, so concurrent writers never
  // share one.
  std::optional<std::string> temporary_suffix;
  // Writes through a symbolic link at `target` to the file it names, with the temporary file beside that
  // file, and leaves the link in place; otherwise the new file replaces the link itself.
  bool follow_links = false;
  const write_seam* seam = nullptr;  // the real system calls when null
};

// Replaces (or creates) `target` with `contents`. On failure the target is as it was (unless only the folder's
// flush after the rename failed), the temporary file is gone and the error is the system's text. Two writes to
// one file end with one of the two texts, whole.
status write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                             const atomic_write_options& options = {});

// The same for the entry `name` of a folder the caller opened: the temporary file is made there (O_EXCL,
// O_NOFOLLOW) and renamed over `name` within it, so nothing on the way is looked up again. follow_links does not
// apply.
status write_file_in_folder(int folder_fd, const std::string& name, std::string_view contents,
                            const atomic_write_options& options = {});

}  // namespace velora_crm_lib::files
