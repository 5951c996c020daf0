#pragma once
// Shared helpers of the tool-server suites: a scratch folder and a stand-in for the system clocks and files.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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

}  // namespace mcp_test
