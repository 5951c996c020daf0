#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/os_error.h"
#include "common/unique_fd.h"

namespace velora_crm_lib::files {

bool exists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_real_directory(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<mode_t> permissions_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

result<std::string> read_file(const std::filesystem::path& path, std::size_t reserve_extra) {
  std::string data;
  if (auto read = read_file_into(path, data, reserve_extra); !read) return make_error(read.error());
  return data;
}

status read_file_into(const std::filesystem::path& path, std::string& data, std::size_t reserve_extra) {
  unique_fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return make_error(os_error_text(errno));
  struct stat st {};
  std::size_t expected = 0;
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    expected = static_cast<std::size_t>(st.st_size);
  // Read straight into the string; one spare byte finds the end without growing, and the string grows only
  // when the file turns out longer than its size said.
  data.reserve(expected + 1 + reserve_extra);
  data.resize(expected + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd.get(), data.data() + length, data.size() - length);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return make_error(os_error_text(errno));
    }
    length += static_cast<std::size_t>(n);
  }
  data.resize(length);
  return ok_status();
}

file_identity identity_of(const struct stat& st) {
  const auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

result<opened_file> read_regular_file_into(const std::filesystem::path& path, std::string& data,
                                           std::size_t max_size, std::size_t reserve_extra) {
  const auto acceptable = [max_size](const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size >= 0 && static_cast<std::uintmax_t>(st.st_size) <= max_size;
  };
  struct stat st {};
  // Opening some devices has effects of its own (a tape rewinds, a terminal becomes the controlling one).
  if (::stat(path.c_str(), &st) != 0) return make_error(os_error_text(errno));
  if (!S_ISREG(st.st_mode)) return make_error(os_error_text(EINVAL));
  if (!acceptable(st)) return make_error(os_error_text(EFBIG));
  opened_file file;
  file.fd = unique_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.fd) return make_error(os_error_text(errno));
  // Something else may have been put in its place between the two looks.
  if (::fstat(file.fd.get(), &st) != 0) return make_error(os_error_text(errno));
  if (!acceptable(st)) return make_error(os_error_text(S_ISREG(st.st_mode) ? EFBIG : EINVAL));
  file.identity = identity_of(st);
  const auto expected = static_cast<std::size_t>(st.st_size);
  data.reserve(expected + 1 + reserve_extra);
  data.resize(expected + 1);
  std::size_t length = 0;
  for (;;) {
    // A file that grows while it is read is still cut off one byte past the limit.
    if (length == data.size()) data.resize(std::min(data.size() * 2, max_size + 1));
    const ssize_t n = ::read(file.fd.get(), data.data() + length, data.size() - length);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return make_error(os_error_text(errno));
    }
    length += static_cast<std::size_t>(n);
    if (length > max_size) return make_error(os_error_text(EFBIG));
  }
  data.resize(length);
  data.reserve(length + reserve_extra);  // a file that grew may have used up the room asked for
  return file;
}

status make_private_dir(const std::filesystem::path& path, bool parents) {
  if (parents) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return make_error(os_error_text(ENOTDIR));
      if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), st.st_mode & 0700) != 0)
        return make_error(os_error_text(errno));
      return ok_status();
    }
    if (const auto parent = path.parent_path(); !parent.empty() && parent != path && !files::exists(parent)) {
      if (auto made = make_private_dir(parent, true); !made) return made;
    }
  }
  if (::mkdir(path.c_str(), 0700) != 0) {
    // Another process may have made it meanwhile.
    if (parents && errno == EEXIST && files::is_directory(path)) return ok_status();
    return make_error(os_error_text(errno));
  }
  // mkdir gives 0700 less the umask; a umask that takes owner rights away would leave a folder unusable.
  if (::chmod(path.c_str(), 0700) != 0) return make_error(os_error_text(errno));
  return ok_status();
}

status write_file(const std::filesystem::path& path, std::string_view data,
                  std::optional<mode_t> exact_mode) {
  unique_fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, exact_mode.value_or(0644)));
  if (fd.get() < 0) return make_error(os_error_text(errno));
  if (exact_mode && ::fchmod(fd.get(), *exact_mode) != 0) return make_error(os_error_text(errno));
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd.get(), data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return make_error(os_error_text(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  if (fd.close() != 0) return make_error(os_error_text(errno));
  return ok_status();
}

}  // namespace velora_crm_lib::files
