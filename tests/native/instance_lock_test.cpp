#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "lib/platform/instance_lock.h"

namespace {

using velora_crm_lib::instance_lock;
using state = instance_lock::state;

struct temp_folder {
  std::filesystem::path path;
  temp_folder() {
    char name[] = "/tmp/velora-lock-XXXXXX";
    path = ::mkdtemp(name);
  }
  ~temp_folder() { std::filesystem::remove_all(path); }
};

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo) {
  temp_folder folder, other;
  std::optional<instance_lock> first = instance_lock::try_take(folder.path);
  EXPECT_EQ(first->current(), state::held);
  // Two opens of the folder are two holders, also inside one process.
  EXPECT_EQ(instance_lock::try_take(folder.path).current(), state::busy);
  EXPECT_EQ(instance_lock::try_take(other.path).current(), state::held);
  // Nothing was written into the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  first.reset();
  EXPECT_EQ(instance_lock::try_take(folder.path).current(), state::held);
  EXPECT_EQ(instance_lock::try_take(folder.path / "missing").current(), state::unavailable);
}

// Whether process `pid` runs `program` and waits in it (state S in /proc/<pid>/stat), asked until it does; false
// when the process ends first or it never does within a minute.
bool runs_sleeping(pid_t pid, const std::string& program) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  const std::string stat_file = "/proc/" + std::to_string(pid) + "/stat";
  while (std::chrono::steady_clock::now() < give_up) {
    std::ifstream in(stat_file);
    std::string line;
    if (!std::getline(in, line)) return false;
    // "<pid> (<name>) <state> …"
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close + 2 < line.size() &&
        line.substr(open + 1, close - open - 1) == program && line[close + 2] == 'S') {
      return true;
    }
    std::this_thread::yield();
  }
  return false;
}

TEST(InstanceLock, AProgramStartedWhileHeldDoesNotKeepIt) {
  temp_folder folder;
  std::optional<instance_lock> lock = instance_lock::try_take(folder.path);
  ASSERT_EQ(lock->current(), state::held);
  // A helper process outlives the quit of the app that started it.
  pid_t child = 0;
  char sleep_program[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleep_program, seconds, nullptr};
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  // The spawn returns once the child has begun its exec, a moment before the exec closes the child's copies of
  // the close-on-exec descriptors. The child is the program once it has its name and sleeps in it.
  ASSERT_TRUE(runs_sleeping(child, "sleep")) << "the started program never came to run";
  lock.reset();
  EXPECT_EQ(instance_lock::try_take(folder.path).current(), state::held);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace
