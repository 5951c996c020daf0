// The command router: who may call, unknown names, argument errors, and the native command table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "bridge_harness.h"
#include "common/app_paths.h"
#include "lib/commands/native_commands.h"
#include "mcp/mcp.h"

namespace {

using namespace velora_crm_lib;
using bridge::command_router;
using bridge_harness::call;
using bridge_harness::error_of;
using nlohmann::json;

// With the default environment the native commands behave as the platform does; a test passes its
// own to replace the owner prompt or its waiting time.
command_router router_with_natives(commands::native_environment env = {}) {
  command_router router(bridge_harness::test_grant());
  commands::register_native_commands(router, std::move(env));
  // Service "app" with method "version" is reached under the name "plugin:app|version", which the
  // test grant allows. The fixed reply gives the tests a known value.
  router.add_service("app", "version", [](bridge::command_call c) { c.reply.send(json("0.6.2")); });
  return router;
}

TEST(Bridge, OnlyTheAppPageInWindowMainMayCall) {
  auto router = router_with_natives();
  struct caller_case {
    const char* window;
    const char* page;
  };
  // Beyond the wrong window, the addresses vary scheme, host, port and user part.
  // "localhost.example.com" would pass if the host were compared by prefix alone.
  const caller_case refused[] = {
      {"other", "velora://localhost/index.html"},
      {"main", "https://example.com/"},
      {"main", "velora://localhost.example.com/"},
      {"main", "velora://localhost:8080/"},
      {"main", "velora://user@localhost/"},
      {"main", "file:///index.html"},
      {"main", "about:blank"},
      {"main", ""},
  };
  // A native command, a plugin command and an unknown name must all give the same refusal, which
  // shows that the caller is checked before the name is looked up.
  for (const char* command : {"mcp_command", "plugin:app|version", "no_such_command"}) {
    for (const auto& c : refused) {
      auto r = call(router, command, json::object(), bridge::page_caller(c.window, c.page));
      EXPECT_EQ(error_of(r), std::string("Command ") + command +
                                 " refused: only the app's own page in window main may call commands")
          << c.window << " " << c.page;
    }
  }
  // The same router answers the proper caller, so the refusals above come from the caller and not
  // from the setup.
  EXPECT_EQ(call(router, "plugin:app|version", json::object()).value(), "0.6.2");
}

TEST(Bridge, UnknownAndUngrantedCommands) {
  auto router = router_with_natives();
  // Command names are case sensitive: the registered name is biometric_auth.
  EXPECT_EQ(error_of(call(router, "biometric_Auth", json::object())), "Command biometric_Auth not found");
  // Granted, but nothing in the front end calls it: answered like an unknown command.
  EXPECT_EQ(error_of(call(router, "plugin:menu|new", json::object())), "Command plugin:menu|new not found");
  // This plugin command is absent from the grant, and the error says so instead of "not found".
  // Native commands such as biometric_auth are not listed in the grant either, yet they run for
  // the app's page.
  EXPECT_EQ(error_of(call(router, "plugin:window|close", json::object())),
            "Command plugin:window|close not allowed by the command grant");
}

TEST(Bridge, ArgumentErrors) {
  auto router = router_with_natives();
  struct arg_case {
    const char* command;
    json args;
    const char* error;
  };
  // Three situations have separate texts: a value of the wrong type, a missing key, and arguments
  // that are not an object at all. An explicit null counts as a wrong type, not as missing, and an
  // unrelated key does not stand in for the required one.
  const arg_case cases[] = {
      {"biometric_auth", json{{"reason", 42}},
       "invalid args `reason` for command `biometric_auth`: expected a text, found a number"},
      {"biometric_auth", json::object(),
       "invalid args `reason` for command `biometric_auth`: command biometric_auth missing required key "
       "reason"},
      {"biometric_auth", json::array(),
       "invalid args `reason` for command `biometric_auth`: the arguments are not a JSON object"},
      {"set_tray_tooltip", json{{"text", nullptr}},
       "invalid args `text` for command `set_tray_tooltip`: expected a text, found null"},
      {"claude_desktop", json{{"action", true}},
       "invalid args `action` for command `claude_desktop`: expected a text, found a boolean"},
      {"claude_code", json{{"other", "status"}},
       "invalid args `action` for command `claude_code`: command claude_code missing required key action"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(call(router, c.command, c.args)), c.error) << c.command;
}

TEST(NativeCommands, BiometricAuthAnswersWithoutBlocking) {
  // This platform has no prompt: false at once.
  EXPECT_EQ(call(router_with_natives(), "biometric_auth", json{{"reason", ""}}).value(), false);

  // A prompt answered from another thread: the reply comes back on the main loop.
  commands::native_environment async_env;
  async_env.device_owner = [](const std::string&, std::function<void(bool)> done) {
    // The callback is moved into the detached thread, so it stays alive after the prompt function
    // has returned.
    std::thread([done = std::move(done)] { done(true); }).detach();
  };
  const auto main_thread = std::this_thread::get_id();
  std::thread::id replied_on;
  std::optional<bridge::reply_value> got;
  auto router = router_with_natives(async_env);
  router.dispatch(bridge_harness::app_page(), "biometric_auth", json{{"reason", "Kilidi aç"}},
                  bridge::reply_handle([&](bridge::reply_value v) {
                    // The thread is recorded inside the handler, since this is the only place that
                    // shows where the reply was delivered.
                    replied_on = std::this_thread::get_id();
                    got.emplace(std::move(v));
                  }));
  while (!got) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(got->value(), true);
  EXPECT_EQ(replied_on, main_thread);

  // No answer in time, and a prompt that goes away unanswered.
  commands::native_environment silent;
  // Holding the callback here keeps it alive and unanswered, so the call ends by timeout. If it
  // were destroyed, the other error, checked further down, would be expected.
  std::function<void(bool)> kept;
  silent.device_owner = [&kept](const std::string&, std::function<void(bool)> done) {
    kept = std::move(done);
  };
  // Far below the five seconds that call waits, so the command's own timeout is what gets
  // reported.
  silent.device_owner_wait = std::chrono::milliseconds(20);
  EXPECT_EQ(error_of(call(router_with_natives(silent), "biometric_auth", json{{"reason", "r"}})),
            "timed out waiting on channel");
  // By this point call has returned and the variable its handler writes to is gone, so this answer
  // must not reach the handler.
  kept(true);  // a late answer changes nothing

  commands::native_environment dropping;
  // The callback is destroyed unused when this function returns, and that alone must end the call,
  // with a text different from the timeout's.
  dropping.device_owner = [](const std::string&, std::function<void(bool)>) {};
  EXPECT_EQ(error_of(call(router_with_natives(dropping), "biometric_auth", json{{"reason", "r"}})),
            "channel is empty and sending half is closed");
}

TEST(NativeCommands, TrayTooltipGoesToTheHook) {
  auto router = router_with_natives();
  // Without a hook the command still succeeds with null, so the page may send a tooltip before a
  // tray exists.
  EXPECT_TRUE(call(router, "set_tray_tooltip", json{{"text", "x"}}).value().is_null());  // no tray yet

  std::vector<std::string> seen;
  // The hook is shared by the whole process rather than tied to one router, and it captures the
  // local vector by reference. It has to be cleared before the test ends, or a later call would
  // write to a vector that no longer exists.
  commands::set_tray_tooltip_hook([&](const std::string& text) { seen.push_back(text); });
  // An extra argument is ignored, and an empty text is passed on like any other.
  EXPECT_TRUE(
      call(router, "set_tray_tooltip", json{{"text", "example.com: 3 gün"}, {"extra", 1}}).value().is_null());
  EXPECT_TRUE(call(router, "set_tray_tooltip", json{{"text", ""}}).value().is_null());
  commands::set_tray_tooltip_hook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"example.com: 3 gün", ""}));
}

TEST(NativeCommands, ExecutablePathAndClientRegistration) {
  auto router = router_with_natives();
  char exe[4096] = {};
  // readlink does not add a terminating NUL; the zero-filled buffer and the one byte held back
  // supply it. It returns -1 on failure, which the check catches.
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  // The command runs inside the test process, so the path it reports is that of the test program
  // itself.
  EXPECT_EQ(call(router, "mcp_command", json::object()).value(), exe);
  EXPECT_EQ(call(router, "app_data_folder", json::object()).value(), velora_crm_lib::app_data_dir().string());

  // The registration commands hand back exactly what the registration operations answer.
  for (const char* action : {"Status", "bogus"}) {
    // The expected answer comes from calling the operation directly instead of from a fixed text,
    // so the test does not depend on what is installed on the machine. Error texts are compared
    // when the direct call fails.
    auto direct_desktop = mcp::claude_desktop(action);
    auto via_desktop = call(router, "claude_desktop", json{{"action", action}});
    EXPECT_EQ(via_desktop.ok(), direct_desktop.ok());
    if (!direct_desktop.ok()) {
      EXPECT_EQ(via_desktop.error(), direct_desktop.error());
    }

    auto direct_code = mcp::claude_code(action);
    auto via_code = call(router, "claude_code", json{{"action", action}});
    EXPECT_EQ(via_code.ok(), direct_code.ok());
    if (!direct_code.ok()) {
      EXPECT_EQ(via_code.error(), direct_code.error());
    }
  }
}

TEST(NativeCommands, ClaudeCodeRepliesFromTheMainLoopEachCallOnce) {
  auto router = router_with_natives();
  const auto main_thread = std::this_thread::get_id();
  // The plain counter has no lock because the replies are expected on this thread, which the flag
  // below verifies.
  int replies = 0;
  bool all_on_main = true;
  for (int i = 0; i < 3; ++i) {
    // Three calls are sent before the loop turns, so several can be pending together and each must
    // still get its own reply.
    router.dispatch(bridge_harness::app_page(), "claude_code", json{{"action", "bogus"}},
                    bridge::reply_handle([&](bridge::reply_value) {
                      ++replies;
                      all_on_main = all_on_main && std::this_thread::get_id() == main_thread;
                    }));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (replies < 3 && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  // A lost reply leaves the count below three when the deadline passes, so the test fails instead
  // of waiting forever.
  EXPECT_EQ(replies, 3);
  EXPECT_TRUE(all_on_main);
}

}  // namespace
