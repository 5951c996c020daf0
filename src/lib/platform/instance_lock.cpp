#include "lib/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace velora_crm_lib {

instance_lock instance_lock::try_take(const std::filesystem::path& folder) {
  // Close-on-exec: the web engine's helpers and a restarted image must not inherit the lock.
  unique_fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return instance_lock(unique_fd(), state::unavailable);
  int taken;
  do {
    taken = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken == 0) return instance_lock(std::move(fd), state::held);
  return instance_lock(unique_fd(), errno == EWOULDBLOCK ? state::busy : state::unavailable);
}

}  // namespace velora_crm_lib
