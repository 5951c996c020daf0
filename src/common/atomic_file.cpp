#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/os_error.h"
#include "common/unique_fd.h"

namespace velora_crm_lib::files {
namespace {

mode_t umasked_default_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a chain of symbolic links ends at (which need not exist yet); a loop ends after as many hops as
// the system itself would follow.
std::filesystem::path final_target(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = (link.is_absolute() ? link : path.parent_path() / link).lexically_normal();
  }
  return path;
}

}  // namespace

const write_seam& real_write_seam() {
  static const write_seam seam{
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
  };
  return seam;
}

status write_file_atomically(const std::filesystem::path& requested, std::string_view contents,
                             const atomic_write_options& options) {
  const std::filesystem::path target = options.follow_links ? final_target(requested) : requested;
  const write_seam& sys = options.seam != nullptr ? *options.seam : real_write_seam();
  struct stat existing {};
  const mode_t new_mode = options.new_file_mode.value_or(umasked_default_mode());
  const mode_t mode =
      !options.replace_mode && ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : new_mode;

  std::string temporary;
  unique_fd fd;
  if (options.temporary_suffix) {
    temporary = target.string() + *options.temporary_suffix;
    fd = unique_fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  } else {
    temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    fd = unique_fd(::mkostemp(temporary.data(), O_CLOEXEC));
  }
  if (!fd) return make_error(os_error_text(errno));

  auto fail = [&](int error_number) {
    fd.close();
    ::unlink(temporary.c_str());
    return make_error(os_error_text(error_number));
  };
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t n = sys.write(fd.get(), contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return fail(EIO);  // a write that makes no progress would loop for ever
    written += static_cast<std::size_t>(n);
  }
  if (sys.sync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (sys.rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
  return ok_status();
}

}  // namespace velora_crm_lib::files
