/*
 * Runs a program to its end or to a time limit, discarding its standard output and keeping a
 * bounded part of its error output. The child starts in its own process group with null input, two
 * pipes and exactly the environment requested. The parent then polls both pipes and the child's
 * state together until the child is reaped or the deadline passes. On a time-out the whole group
 * is killed and the child reaped, so no zombie is left.
 */
#include "mcp/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velora_crm_lib::mcp {
namespace {

constexpr std::size_t error_output_cap = 1 << 20;

// Owns both ends of a pipe, with -1 marking an end that is closed or was never opened; closing
// twice is therefore harmless. Close-on-exec keeps the original descriptors out of the child,
// which gets only the copies made by dup2. Copying is disabled because two owners would close the
// same descriptors.
class pipe_pair {
 public:
  pipe_pair() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~pipe_pair() {
    close_read();
    close_write();
  }
  pipe_pair(const pipe_pair&) = delete;
  pipe_pair& operator=(const pipe_pair&) = delete;
  bool valid() const { return fds_[0] >= 0; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_read() { close_fd(fds_[0]); }
  void close_write() { close_fd(fds_[1]); }

 private:
  static void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2];
};

// Reads what is there; false at end of file or on an error.
bool drain(int fd, std::string* keep) {
  // The descriptor must be non-blocking: the loop ends on EAGAIN once the pipe is empty, and a
  // blocking read would wait there instead.
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // Past the cap the data is still read but dropped, since a full pipe would stall the child.
      // With 1,048,000 bytes kept, 576 more are stored from the next read.
      if (keep != nullptr && keep->size() < error_output_cap) {
        keep->append(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(n), error_output_cap - keep->size()));
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// A child ended by a signal has no exit code, so it is reported as not exited with code -1.
void record_status(int wait_status, child_outcome& outcome) {
  outcome.exited = WIFEXITED(wait_status);
  outcome.exit_code = outcome.exited ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

// Inherited entries are matched on the name plus "=", so overriding PATH leaves PATH_EXTRA alone.
// Overrides are appended after the entries that stay.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool replaced = false;
    for (const auto& [name, value] : overrides) replaced = replaced || text.starts_with(name + "=");
    if (!replaced) env.push_back(text);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

child_outcome run_child(const child_request& request) {
  child_outcome outcome;
  pipe_pair out;
  pipe_pair err;
  if (!out.valid() || !err.valid()) {
    outcome.start_error = errno;
    return outcome;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as its input the child sees end of file at once and cannot consume what is
  // meant for this process's own standard input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write_end(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write_end(), STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, request.working_dir.c_str());

  // Its own process group, so that a time-out ends whatever it started too; default signal handling, since
  // this process ignores SIGPIPE and ignored signals survive exec.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  // Group 0 makes the child the leader of a new group whose id is its pid; the kill of -pid on a
  // time-out depends on this.
  posix_spawnattr_setpgroup(&attr, 0);
  // Each attribute set above takes effect only if its flag is given here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argv_text{request.program.string()};
  argv_text.insert(argv_text.end(), request.args.begin(), request.args.end());
  std::vector<char*> argv;
  // The strings are complete before pointers to them are collected, because growing the vector
  // could move them. The same holds for the environment, which is copied since the request is
  // const and the spawn wants writable pointers.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = request.environment;
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent's write ends must go before reading starts. While they are open the pipes never
  // reach end of file, even after the child has ended.
  out.close_write();
  err.close_write();
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    outcome.start_error = spawned;
    return outcome;
  }

  ::fcntl(out.read_end(), F_SETFL, O_NONBLOCK);
  ::fcntl(err.read_end(), F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + request.time_limit;
  bool out_open = true;
  bool err_open = true;
  int wait_status = 0;
  bool reaped = false;
  // Both pipes are drained together so that a child filling one of them never blocks; once the child itself
  // has ended, a grandchild that kept the pipes open is not waited for.
  while (out_open || err_open) {
    // poll ignores a negative descriptor and leaves its revents at 0, so a closed pipe simply
    // drops out.
    pollfd fds[2] = {{out_open ? out.read_end() : -1, POLLIN, 0},
                     {err_open ? err.read_end() : -1, POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Waits at most 100 ms at a time, so the child's end is noticed even if a grandchild holds a
    // pipe open in silence.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), 100)));
    if (ready < 0 && errno != EINTR) break;
    // Any event leads to a read, a hang-up included, because the end of file is what marks the
    // pipe closed.
    if (out_open && (fds[0].revents != 0)) out_open = drain(out.read_end(), nullptr);
    if (err_open && (fds[1].revents != 0)) err_open = drain(err.read_end(), &outcome.error_output);
    if (!reaped && ::waitpid(pid, &wait_status, WNOHANG) == pid) {
      // The child may have written between the drain above and its end, so both pipes are emptied
      // once more before leaving.
      reaped = true;
      if (out_open) drain(out.read_end(), nullptr);
      if (err_open) drain(err.read_end(), &outcome.error_output);
      break;
    }
  }
  if (!reaped) {
    // Pipes closed but the child may still be finishing; wait for it within what is left of the limit.
    while (std::chrono::steady_clock::now() < deadline) {
      const pid_t r = ::waitpid(pid, &wait_status, WNOHANG);
      if (r == pid) {
        reaped = true;
        break;
      }
      if (r < 0 && errno != EINTR) break;
      ::usleep(10'000);
    }
  }
  // Reached when the child was not reaped in time. A time limit of zero comes straight here, as
  // neither loop then waits.
  if (!reaped) {
    outcome.timed_out = true;
    ::kill(-pid, SIGKILL);
    // After SIGKILL a blocking wait collects the child; it is repeated only when a signal
    // interrupts it. The status is not recorded, so timed_out is what tells the caller how the run
    // ended.
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
  }
  record_status(wait_status, outcome);
  return outcome;
}

}  // namespace velora_crm_lib::mcp
