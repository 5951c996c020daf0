#pragma once
// Shared helpers of the tool-server suites: a scratch folder and a stand-in for the system clocks and files.

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "mcp/system_seam.h"

namespace mcp_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class scratch_dir {
 public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velora-mcp-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~scratch_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clock that moves only when the server sleeps; on_sleep lets a test act as the desktop app meanwhile.
struct fake_system {
  std::int64_t unix_ms = 1'700'000'000'000;
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  int sleeps = 0;
  long pid = 4242;
  std::function<void(int sleep_number)> on_sleep;
  velora_crm_lib::mcp::system_seam seam() {
    velora_crm_lib::mcp::system_seam s = velora_crm_lib::mcp::real_system();
    s.unix_ms = [this] { return unix_ms; };
    s.monotonic_now = [this] { return now; };
    s.sleep = [this](std::chrono::milliseconds ms) {
      now += ms;
      ++sleeps;
      if (on_sleep) on_sleep(sleeps);
    };
    s.process_id = [this] { return pid; };
    return s;
  }
};

// A file in memory, for input and output of a child that must not share the test's memory.
class memory_file {
 public:
  explicit memory_file(std::string_view text = {}) : fd_(::memfd_create("velora-test", MFD_CLOEXEC)) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    ::lseek(fd_, 0, SEEK_SET);
  }
  ~memory_file() { ::close(fd_); }
  memory_file(const memory_file&) = delete;
  memory_file& operator=(const memory_file&) = delete;
  int fd() const { return fd_; }
  std::string text() const {
    std::string out;
    char buffer[1 << 16];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
  }

 private:
  int fd_;
};

// How a run of the tool server executable ended, and what it wrote.
struct server_run {
  int wait_status = 0;
  std::string output;
  std::string error_output;
  bool exited_with(int code) const { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == code; }
};

// Runs `velora-crm --mcp` on the data folder with the given input, in an address space of at most
// `address_space` bytes (it starts in about 40 MiB), and ends it once it has used `cpu_seconds` of processor
// time, or ten times that on the wall clock for a server that stalls without running: a crash, an abort, a
// runaway or a stall shows in the wait status instead of hanging the test. Processor time is what a loaded
// machine does not take away, so the limit holds on a small busy one as on a quiet one.
inline server_run run_server(std::string_view input, const std::filesystem::path& data_dir,
                             std::size_t address_space, unsigned cpu_seconds) {
  const memory_file in(input);
  const memory_file out;
  const memory_file err;
  const std::string dir = data_dir.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in.fd(), STDIN_FILENO);
    ::dup2(out.fd(), STDOUT_FILENO);
    ::dup2(err.fd(), STDERR_FILENO);
    const rlimit rl{address_space, address_space};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(125);
    const rlimit cpu{cpu_seconds, cpu_seconds + 1};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(125);
    ::alarm(cpu_seconds * 10);  // kept across exec, as the limits are
    const std::string data = "VELORA_DATA_DIR=" + dir;
    const std::string home = "HOME=" + dir;
    char* const envp[] = {const_cast<char*>(data.c_str()), const_cast<char*>(home.c_str()),
                          const_cast<char*>("VELORA_MCP_WAIT_MS=0"), nullptr};
    ::execle(VELORA_EXECUTABLE, VELORA_EXECUTABLE, "--mcp", nullptr, envp);
    ::_exit(126);
  }
  server_run run;
  ::waitpid(pid, &run.wait_status, 0);
  run.output = out.text();
  run.error_output = err.text();
  return run;
}

}  // namespace mcp_test
