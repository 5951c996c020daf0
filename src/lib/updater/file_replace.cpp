#include "lib/updater/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velora_crm_lib::updater {
namespace {

error_text system_error(const std::string& what, const std::filesystem::path& path) {
  return make_error(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

status replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return system_error("cannot read", target);
  if (!S_ISREG(info.st_mode)) return make_error("not a regular file: " + target.string());

  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return system_error("cannot create a file beside", target);

  auto fail = [&](const char* what) {
    error_text error = system_error(what, temporary);
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return error;
  };
  for (size_t written = 0; written < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    written += static_cast<size_t>(n);
  }
  if (::fchmod(fd, info.st_mode & 07777) != 0) return fail("cannot set the mode of");
  if (::fsync(fd) != 0) return fail("cannot flush");
  int closing = fd;
  fd = -1;
  if (::close(closing) != 0) return fail("cannot close");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot move into place");
  return ok_status();
}

}  // namespace velora_crm_lib::updater
