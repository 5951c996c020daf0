#pragma once
// Whole-file writes that readers never see half done: a temporary file in the target's folder, flushed to the
// disk, then renamed over the target. Every file another process (or the next start) reads is written so.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::files {

// The system calls of a whole-file write, behind a seam so tests can fail them like a full disk. Each returns
// what the system call returns and leaves errno set on failure.
struct write_seam {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> sync;
  std::function<int(const char* from, const char* to)> rename;
};

const write_seam& real_write_seam();

struct atomic_write_options {
  // Permission bits of a file that does not exist yet (an existing file keeps its own); without a value the
  // usual 0666 less the umask.
  std::optional<mode_t> new_file_mode;
  // A fixed name for the temporary file, for readers that expect one; without a value a fresh hidden name
  // beside the target, so concurrent writers never share one.
  std::optional<std::filesystem::path> temporary;
  const write_seam* seam = nullptr;  // the real system calls when null
};

// Replaces (or creates) `target` with `contents`. On failure the target is as it was, the temporary file is
// gone and the error is the system's text. Two writes to one file end with one of the two texts, whole.
status write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                             const atomic_write_options& options = {});

}  // namespace velora_crm_lib::files
