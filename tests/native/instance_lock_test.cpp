#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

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
  lock.reset();
  EXPECT_EQ(instance_lock::try_take(folder.path).current(), state::held);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace
