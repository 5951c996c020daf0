#include "lib/commands/native_commands.h"

#include <glib.h>

#include <memory>
#include <mutex>

#include "common/app_paths.h"
#include "common/running_executable.h"
#include "lib/platform/loop_callbacks.h"
#include "lib/platform/serial_worker.h"
#include "lib/shell/clipboard_image.h"
#include "lib/shell/quit_paths.h"
#include "lib/shell/shell_language.h"
#include "lib/shell/toolkit_text.h"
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

// `texts`: the shell's own texts in the page's language, by name; a name left out keeps the text it has.
result<shell_texts> texts_arg(const command_call& call) {
  shell_texts texts = current_shell_texts();
  const auto found = call.args.find("texts");
  if (found == call.args.end() || !found->is_object())
    return bridge::argument_error(call, "texts", "expected an object of texts");
  const std::pair<const char*, std::string shell_texts::*> members[] = {
      {"ok", &shell_texts::ok},
      {"cancel", &shell_texts::cancel},
      {"cut", &shell_texts::cut},
      {"copy", &shell_texts::copy},
      {"paste", &shell_texts::paste},
      {"pasteAsPlainText", &shell_texts::paste_as_plain_text},
      {"delete", &shell_texts::delete_text},
      {"selectAll", &shell_texts::select_all},
      {"save", &shell_texts::save},
      {"print", &shell_texts::print},
  };
  for (const auto& [name, member] : members) {
    const auto value = found->find(name);
    if (value == found->end()) continue;
    if (!value->is_string() || value->get_ref<const std::string&>().empty())
      return bridge::argument_error(call, "texts", std::string(name) + " is not a text");
    texts.*member = shown_label(value->get_ref<const std::string&>());
  }
  return texts;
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
    if (hook) hook(shown_message(text.value()));
    call.reply.send(nlohmann::json(nullptr));
  });

  // The page's language, which the shell's own dialogs, edit menu and date picker follow.
  router.add_native("set_shell_language", [](command_call call) {
    auto lang = string_arg(call, "lang");
    if (!lang) return call.reply.send(make_error(lang.error()));
    auto texts = texts_arg(call);
    if (!texts) return call.reply.send(make_error(texts.error()));
    shell_application* shell = running_shell();
    auto done = set_shell_language(lang.value(), std::move(texts).value(),
                                   shell != nullptr ? shell->web_context.get() : nullptr);
    call.reply.send(done ? reply_value(nlohmann::json(nullptr)) : reply_value(make_error(done.error())));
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

  // The note editor asks for a pasted picture that its paste event does not carry.
  router.add_native("clipboard_image", [](command_call call) {
    auto reply = std::make_shared<reply_handle>(std::move(call.reply));
    read_clipboard_image([reply](std::optional<std::string> url) {
      reply->send(url ? nlohmann::json(std::move(*url)) : nlohmann::json(nullptr));
    });
  });

  // The assistant bridge's index file tells an assistant where the inbox lies; only the shell knows the folder.
  router.add_native("app_data_folder",
                    [](command_call call) { call.reply.send(nlohmann::json(app_data_dir().string())); });
}

}  // namespace velora_crm_lib::commands
