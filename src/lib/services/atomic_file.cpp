/*
 * Replaces a file by filling a temporary sibling, syncing it and renaming it over the target. Any
 * failure before the rename leaves the target as it was, and the temporary file is unlinked.
 */
#include "lib/services/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velora_crm_lib::services {
namespace {

mode_t new_file_mode() {
  // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string system_error(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

status write_file_atomically(const std::filesystem::path& target, std::string_view contents) {
  // For /d/a.json the template is /d/.a.json.XXXXXX; the same folder keeps the rename within one
  // file system.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return make_error(system_error("cannot write", target));

  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : new_file_mode();
  // mkstemp creates the file with owner-only access, so the wanted mode is set explicitly.
  bool ok = ::fchmod(fd, mode) == 0;
  const char* data = contents.data();
  size_t left = contents.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // The text is built before close, which could overwrite errno.
  std::string error = ok ? std::string() : system_error("cannot write", target);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = system_error("cannot write", target);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = system_error("cannot replace", target);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return make_error(error);
  }
  return ok_status();
}

}  // namespace velora_crm_lib::services
