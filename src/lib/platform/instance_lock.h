#pragma once
// One running app per data folder: an exclusive flock on the folder itself, held for the life of the process.
// Locking the folder rather than a file in it needs nothing written, so a full or read-only disk locks as well
// as any other. The system drops the lock when the process ends however it ends, and an exec (the restart
// after an update) closes it, so the new image takes it again.

#include <filesystem>

#include "common/unique_fd.h"

namespace velora_crm_lib {

class instance_lock {
 public:
  enum class state {
    held,         // this process is the folder's app
    busy,         // another process holds it
    unavailable,  // the folder cannot be opened: there is nothing to lock against
  };

  // Tries once, without waiting.
  static instance_lock try_take(const std::filesystem::path& folder);

  state current() const { return state_; }

 private:
  instance_lock(unique_fd fd, state s) : fd_(std::move(fd)), state_(s) {}
  unique_fd fd_;
  state state_;
};

}  // namespace velora_crm_lib
