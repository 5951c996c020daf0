#include "lib/platform/child_processes.h"

#include <dirent.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace velora_crm_lib {
namespace {

// "PID (COMM) STATE PPID …"; the name may itself hold spaces and parentheses, so it ends at the last ')'.
bool parse_stat(const std::string& stat, std::string& name, pid_t& parent) {
  const auto open = stat.find('(');
  const auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open || close + 4 >= stat.size())
    return false;
  name = stat.substr(open + 1, close - open - 1);
  const char* first = stat.data() + close + 4;  // past ") S "
  return std::from_chars(first, stat.data() + stat.size(), parent).ec == std::errc{};
}

// True once the process is gone: reaped here, or already reaped by whoever watches it (GLib does for the
// processes it started).
bool ended(pid_t pid) {
  const pid_t reaped = ::waitpid(pid, nullptr, WNOHANG);
  return reaped == pid || (reaped < 0 && errno == ECHILD);
}

}  // namespace

std::vector<pid_t> children_named(std::string_view prefix) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(proc)) {
    pid_t pid = 0;
    const std::string_view digits = entry->d_name;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ptr != digits.data() + digits.size())
      continue;
    std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string name;
    pid_t parent = 0;
    if (parse_stat(stat, name, parent) && parent == self && name.starts_with(prefix)) found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

bool wait_for_exit(const std::vector<pid_t>& pids, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<pid_t> waiting = pids;
  for (;;) {
    std::erase_if(waiting, ended);
    if (waiting.empty()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace velora_crm_lib
