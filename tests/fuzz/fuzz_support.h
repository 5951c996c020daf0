#pragma once
// What both fuzz targets check after every input: nothing reached standard error.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

// Sends standard error into a pipe for the duration of one input, and aborts when anything arrived.
class stderr_watch {
 public:
  stderr_watch() {
    if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
  }
  ~stderr_watch() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    char c;
    const bool wrote = ::read(pipe_[0], &c, 1) == 1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
    if (wrote) {
      std::fputs("fuzz: the handler wrote to standard error\n", stderr);
      std::abort();
    }
  }
  stderr_watch(const stderr_watch&) = delete;
  stderr_watch& operator=(const stderr_watch&) = delete;

 private:
  int pipe_[2];
  int saved_;
};

}  // namespace fuzz_support
