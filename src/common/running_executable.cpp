#include "common/running_executable.h"

#include <unistd.h>

#include <cerrno>

#include "common/os_error.h"
#include "common/unicode_text.h"

namespace velora_crm_lib {

result<std::string> running_executable() {
  std::string buffer(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return make_error(os_error_text(errno));
    // A path that fills the buffer may have been cut: try again with more room.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return unicode::lossy_utf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace velora_crm_lib
