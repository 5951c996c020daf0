#include "lib/commands/native_commands.h"

#include <glib.h>

#include <memory>
#include <mutex>

#include "common/app_paths.h"
#include "common/running_executable.h"
#include "lib/platform/loop_callbacks.h"
#include "lib/platform/serial_worker.h"
#include "mcp/mcp.h"

namespace velora_crm_lib::commands {
namespace {

using bridge::command_call;
using bridge::reply_handle;
using bridge::reply_value;
using bridge::run_on_main;
using bridge::string_arg;

std::mutex tray_hook_mutex;
tray_tooltip_hook tray_hook;  // guarded by tray_hook_mutex

// One pending device-owner prompt: answered by the prompt, by the time limit or by the prompt going away,
// whichever comes first. Lives on the main thread.
struct pending_prompt {
  reply_handle reply;
  guint timeout = 0;
  bool settled = false;

  void settle(reply_value value) {
    if (settled) return;
    settled = true;
    if (timeout != 0) g_source_remove(timeout);
    timeout = 0;
    reply.send(std::move(value));
  }
};

// Handed to the prompt; reports "closed" when destroyed without having been called.
struct prompt_answer {
  std::shared_ptr<pending_prompt> pending;
  bool called = false;

  explicit prompt_answer(std::shared_ptr<pending_prompt> p) : pending(std::move(p)) {}
  prompt_answer(const prompt_answer&) = delete;
  prompt_answer& operator=(const prompt_answer&) = delete;
  ~prompt_answer() {
    if (!called) {
      run_on_main([p = pending] { p->settle(make_error("channel is empty and sending half is closed")); });
    }
  }
  void answer(bool ok) {
    if (called) return;
    called = true;
    run_on_main([p = pending, ok] { p->settle(nlohmann::json(ok)); });
  }
};

void biometric_auth(const native_environment& env, command_call call) {
  auto reason = string_arg(call, "reason");
  if (!reason) return call.reply.send(make_error(reason.error()));
  auto pending = std::make_shared<pending_prompt>();
  pending->reply = std::move(call.reply);
  // The main loop keeps running while the prompt is open; the time limit and the answer both arrive on it.
  pending->timeout = run_after(env.device_owner_wait, [pending] {
    pending->timeout = 0;
    pending->settle(make_error("timed out waiting on channel"));
  });
  auto answer = std::make_shared<prompt_answer>(pending);
  env.device_owner(reason.value(), [answer](bool ok) { answer->answer(ok); });
}

}  // namespace

void set_tray_tooltip_hook(tray_tooltip_hook hook) {
  std::lock_guard lock(tray_hook_mutex);
  tray_hook = std::move(hook);
}

void register_native_commands(bridge::command_router& router, native_environment env) {
  router.add_native("biometric_auth",
                    [env = std::move(env)](command_call call) { biometric_auth(env, std::move(call)); });

  router.add_native("set_tray_tooltip", [](command_call call) {
    auto text = string_arg(call, "text");
    if (!text) return call.reply.send(make_error(text.error()));
    tray_tooltip_hook hook;
    {
      std::lock_guard lock(tray_hook_mutex);
      hook = tray_hook;
    }
    if (hook) hook(text.value());
    call.reply.send(nlohmann::json(nullptr));
  });

  router.add_native("claude_desktop", [](command_call call) {
    auto action = string_arg(call, "action");
    if (!action) return call.reply.send(make_error(action.error()));
    auto status = mcp::claude_desktop(action.value());
    call.reply.send(status ? reply_value(nlohmann::json(status.value()))
                           : reply_value(make_error(status.error())));
  });

  // The AI command-line tool may take seconds: its runs queue on one worker thread, one after another (two
  // runs at once would edit the tool's configuration together), and reply from the main loop.
  auto claude_code_worker = std::make_shared<serial_worker>();
  router.add_native("claude_code", [claude_code_worker](command_call call) {
    auto action = string_arg(call, "action");
    if (!action) return call.reply.send(make_error(action.error()));
    auto reply = std::make_shared<reply_handle>(std::move(call.reply));
    claude_code_worker->post([action = std::move(action).value(), reply] {
      auto status = mcp::claude_code(action);
      reply->send_from_worker(status ? reply_value(nlohmann::json(status.value()))
                                     : reply_value(make_error(status.error())));
    });
  });

  router.add_native("mcp_command", [](command_call call) {
    auto path = running_executable();
    call.reply.send(path ? reply_value(nlohmann::json(path.value())) : reply_value(make_error(path.error())));
  });

  // The assistant bridge's index file tells an assistant where the inbox lies; only the shell knows the folder.
  router.add_native("app_data_folder",
                    [](command_call call) { call.reply.send(nlohmann::json(app_data_dir().string())); });
}

}  // namespace velora_crm_lib::commands
