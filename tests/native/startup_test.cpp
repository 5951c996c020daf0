/*
 * Checks the pieces a program start relies on: choosing a mode from the arguments, running a job
 * on a named thread with a set stack size, reporting fatal errors, and waiting for child
 * processes. The tests share no state. The thread and process cases use real system threads and
 * children, so they observe what the system reports as well as return values.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include <string>
#include <vector>

#include "lib/context/application_context.h"
#include "lib/entry/mode_switch.h"
#include "lib/platform/child_processes.h"
#include "lib/platform/fatal.h"
#include "lib/platform/startup_thread.h"

namespace {

using namespace velora_crm_lib;

TEST(ModeSwitch, OnlyAnExactArgumentSelectsTheToolServer) {
  struct scan_case {
    const char* label;
    std::vector<const char*> args;
    bool tool_server;
  };
  // Each row is one argument list. The match is on the whole argument, case included, at any
  // position. The first element is not skipped, so a lone "--mcp" selects the tool server.
  const scan_case cases[] = {
      {"no arguments at all", {}, false},
      {"program path only", {"/usr/bin/velora-crm"}, false},
      {"switch last", {"velora-crm", "a", "b", "--mcp"}, true},
      {"switch twice", {"velora-crm", "--mcp", "--mcp"}, true},
      {"program path is the switch", {"--mcp"}, true},
      {"upper case", {"velora-crm", "--MCP"}, false},
      {"single hyphen", {"velora-crm", "-mcp"}, false},
      {"with a value", {"velora-crm", "--mcp=1"}, false},
      {"leading space", {"velora-crm", " --mcp"}, false},
      {"trailing space", {"velora-crm", "--mcp "}, false},
      {"prefix", {"velora-crm", "--mc"}, false},
      {"not UTF-8 before it", {"velora-crm", "\xff\xfe", "--mcp"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(selects_tool_server(c.args), c.tool_server);
  }
}

TEST(StartupThread, RunsJoinedWithItsStackAndBothNames) {
  const std::string name = "velora-generated-context-builder";
  // Linux keeps at most 15 bytes of a thread name plus the terminating null. This 32-character
  // name is therefore cut to "velora-generate", while the report name must keep its full length.
  ASSERT_EQ(name.size(), 32u);
  EXPECT_EQ(kernel_thread_name(name), "velora-generate");

  std::size_t stack = 0;
  char kernel_name[16] = {};
  std::string report_name;
  bool ran = false;
  // The job writes to this test's locals by reference, which is valid only because the call joins
  // the thread before returning.
  auto started = run_joined_thread(name, 8 * 1024 * 1024, [&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), kernel_name, sizeof kernel_name);
    report_name = report_thread_name();
    ran = true;
  });
  ASSERT_TRUE(started.ok());
  // The join is over when run_joined_thread returns: the job's results are complete.
  EXPECT_TRUE(ran);
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_STREQ(kernel_name, "velora-generate");
  EXPECT_EQ(report_name, name);
  // The name given to the job's thread must not leak into the calling thread.
  EXPECT_EQ(report_thread_name(), "main");
}

TEST(StartupThread, ARefusedThreadIsAnError) {
  // A stack size below the minimum is refused by the system, like a thread it cannot create.
  auto started = run_joined_thread("x", 1, [] { FAIL() << "must not run"; });
  EXPECT_FALSE(started.ok());
}

TEST(FatalReport, NamesTheThreadAndTheSourcePosition) {
  testing::internal::CaptureStderr();
  write_fatal_report("boom");
  const std::string text = testing::internal::GetCapturedStderr();
  EXPECT_NE(text.find("thread 'main' failed at "), std::string::npos) << text;
  EXPECT_NE(text.find("startup_test.cpp:"), std::string::npos) << text;
  EXPECT_NE(text.find("\nboom\n"), std::string::npos) << text;
}

TEST(FatalReport, EndsTheProcessWithStatus101) {
  // The statement runs in a child process, so ending it leaves the test runner alive. The last
  // argument is matched against the child's stderr.
  EXPECT_EXIT(fatal("Failed to setup app: no tray"), testing::ExitedWithCode(101),
              "Failed to setup app: no tray");
}

// Starts a child without waiting for it; the caller must see that it is reaped. The argument
// strings are copied because argv needs mutable characters.
pid_t spawn_sleep(const char* seconds) {
  char program[] = "sleep";
  std::string duration = seconds;
  char* argv[] = {program, duration.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
  return pid;
}

TEST(ChildProcesses, WaitsOnlyForTheNamedChildrenAndOnlyUntilTheLimit) {
  using namespace std::chrono_literals;
  const pid_t quick = spawn_sleep("0.2");
  const pid_t slow = spawn_sleep("30");
  // "slee" finds "sleep", so part of a process name is enough.
  const auto sleepers = children_named("slee");
  EXPECT_NE(std::find(sleepers.begin(), sleepers.end(), quick), sleepers.end());
  EXPECT_NE(std::find(sleepers.begin(), sleepers.end(), slow), sleepers.end());
  EXPECT_TRUE(children_named("WebKit").empty());

  EXPECT_TRUE(wait_for_exit({quick}, 10s));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wait_for_exit({slow}, 100ms));
  // The 30-second child outlives the 100 ms limit. The loose 10-second bound tolerates a busy
  // machine yet still proves the call did not wait for the child.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

  // A child someone else has already reaped counts as ended.
  kill(slow, SIGKILL);
  // Blocks until the killed child is collected, so its pid no longer belongs to a child of this
  // process.
  waitpid(slow, nullptr, 0);
  EXPECT_TRUE(wait_for_exit({slow}, 10s));
  EXPECT_TRUE(children_named("slee").empty());
}

}  // namespace
