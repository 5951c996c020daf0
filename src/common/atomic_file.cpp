/*
 * Replaces a file as a whole, so a reader finds either the old contents or the new. The data goes
 * to a temporary file in the same folder, which gets its final mode, is written, synced and
 * closed, and is then renamed over the target; syncing the folder comes last. Names are resolved
 * against one open folder descriptor throughout. Writing, syncing and renaming go through a
 * replaceable set of functions, the other calls straight to the system.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/os_error.h"
#include "common/unique_fd.h"

namespace velora_crm_lib::files {
namespace {

// The mask can be read only by setting it, so it is cleared and put back at once. A mask of 022
// gives 0644.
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
    // A path that does not exist or is no link ends the chain, which lets a dangling link name the
    // file to create.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    // A relative link counts from the folder holding it: /a/b/link pointing to ../c gives /a/c.
    path = (link.is_absolute() ? link : path.parent_path() / link).lexically_normal();
  }
  return path;
}

// Six characters of a fresh hidden name; only their being hard to guess matters, O_EXCL does the rest.
std::string random_tag() {
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without random bytes, the process id and a counter still make successive names differ.
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string tag;
  // The subtraction leaves out the terminating zero, so 62 characters remain: byte 200 gives index
  // 14, "o".
  for (unsigned char b : bytes) tag.push_back(alphabet[b % (sizeof alphabet - 1)]);
  return tag;
}

constexpr int new_file_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Makes the temporary file beside `name`; its name is returned through `temporary`.
unique_fd make_temporary(int folder, const std::string& name, const atomic_write_options& options,
                         std::string& temporary) {
  if (options.temporary_suffix) {
    temporary = name + *options.temporary_suffix;
    // A fixed name may be left over by a write that was cut short; it is only ever ours to replace.
    struct stat st {};
    if (::fstatat(folder, temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      ::unlinkat(folder, temporary.c_str(), 0);
    return unique_fd(::openat(folder, temporary.c_str(), new_file_flags, 0600));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = "." + name + "." + random_tag();
    unique_fd fd(::openat(folder, temporary.c_str(), new_file_flags, 0600));
    // Only a name already taken is worth another try. Other failures return an empty descriptor,
    // and the caller reads errno.
    if (fd || errno != EEXIST) return fd;
  }
  return unique_fd();
}

}  // namespace

const write_seam& real_write_seam() {
  static const write_seam seam{
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int from_folder, const char* from, int to_folder, const char* to) {
        return ::renameat(from_folder, from, to_folder, to);
      },
  };
  return seam;
}

// EINVAL means the file system cannot sync a folder, which counts as success.
int sync_folder(const write_seam& seam, int folder_fd) {
  if (seam.sync(folder_fd) == 0 || errno == EINVAL) return 0;
  return -1;
}

status write_file_in_folder(int folder, const std::string& name, std::string_view contents,
                            const atomic_write_options& options) {
  const write_seam& sys = options.seam != nullptr ? *options.seam : real_write_seam();
  const mode_t new_mode = options.new_file_mode.value_or(umasked_default_mode());
  struct stat existing {};
  const bool keeps_mode = !options.replace_mode &&
                          ::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(existing.st_mode);
  // An existing regular file keeps its permission bits, so one at 0640 stays 0640 although the
  // rename brings in a new file.
  const mode_t mode = keeps_mode ? (existing.st_mode & 07777) : new_mode;

  std::string temporary;
  unique_fd fd = make_temporary(folder, name, options, temporary);
  if (!fd) return make_error(os_error_text(errno));

  // Takes the error number by value, since closing and unlinking may overwrite errno before the
  // message is made.
  auto fail = [&](int error_number) {
    fd.close();
    ::unlinkat(folder, temporary.c_str(), 0);
    return make_error(os_error_text(error_number));
  };
  // Unlike the mode given at creation, fchmod is not reduced by the umask.
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t n = sys.write(fd.get(), contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return fail(EIO);  // a write that makes no progress would loop for ever
    // A write may take just part of the data: after 4096 of 10000 bytes, the next one starts at
    // offset 4096 with 5904 left.
    written += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete contents.
  if (sys.sync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (sys.rename(folder, temporary.c_str(), folder, name.c_str()) != 0) return fail(errno);
  // The new contents are already in place here, so a failure reports that the rename may not
  // survive a crash, and there is no temporary file to remove.
  if (sync_folder(sys, folder) != 0) return make_error(os_error_text(errno));
  return ok_status();
}

status write_file_atomically(const std::filesystem::path& requested, std::string_view contents,
                             const atomic_write_options& options) {
  // Following links updates the file behind them; otherwise the rename replaces the link itself.
  const std::filesystem::path target = options.follow_links ? final_target(requested) : requested;
  std::filesystem::path folder = target.parent_path();
  // A bare name such as "notes.json" has no parent part and means the working folder.
  if (folder.empty()) folder = ".";
  unique_fd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_fd) return make_error(os_error_text(errno));
  return write_file_in_folder(folder_fd.get(), target.filename().string(), contents, options);
}

}  // namespace velora_crm_lib::files
