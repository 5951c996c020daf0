/*
 * Swaps the contents of an existing regular file for new bytes, checking the target first and
 * leaving the write to write_file_atomically.
 */
#include "lib/updater/file_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "common/os_error.h"

namespace velora_crm_lib::updater {

status replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  // A missing target is an error, so this never creates a file. stat follows symbolic links, so a
  // link to a regular file passes the check.
  if (::stat(target.c_str(), &info) != 0)
    return make_error(os_error_text("cannot read", target.string(), errno));
  if (!S_ISREG(info.st_mode)) return make_error("not a regular file: " + target.string());
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = files::write_file_atomically(target, contents); !written)
    return make_error("cannot replace " + target.string() + ": " + written.error());
  return ok_status();
}

}  // namespace velora_crm_lib::updater
