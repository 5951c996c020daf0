// The desktop start-up, in its fixed order: collect what the application is made of, build the context on its
// own thread, build the application, run it.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "lib/context/application_context.h"
#include "lib/platform/child_processes.h"
#include "lib/platform/fatal.h"
#include "lib/platform/startup_thread.h"
#include "lib/shell.h"
#include "lib/shell/page_painting.h"
#include "lib/shell/shell_application.h"
#include "lib/tray/tray_setup.h"

namespace velora_crm_lib {

namespace {

// 32 characters; the kernel keeps the first 15.
constexpr const char* context_thread_name = "velora-generated-context-builder";
constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

// Everything the application is assembled from before it exists: the set-up step, the window-event handlers
// and the run-event callback. The shell services and the command table attach to the web view of window main
// (attach_command_bridge), which is created when the loop is ready.
application_builder make_application_builder(bool automation) {
  application_builder builder;
  builder.automation = automation;
  builder.setup = setup_tray;
  builder.window_event_handlers.push_back(on_window_close);
  builder.on_run_event = on_reopen;
  return builder;
}

application_context build_context_on_startup_thread() {
  std::optional<application_context> built;
  auto assets = assets::compiled_asset_table();
  auto started = run_joined_thread(context_thread_name, context_thread_stack, [&built, assets] {
    try {
      auto ctx = build_application_context(config::compiled_configuration(), assets);
      if (!ctx) {
        write_fatal_report(ctx.error());
        return;
      }
      built = std::move(ctx).value();
    } catch (const std::exception& e) {
      write_fatal_report(e.what());
    }
  });
  if (!started) fatal("unable to create thread with 8MiB stack: " + started.error());
  if (!built) {
    std::fputs("error while creating the generated application context\n", stderr);
    std::_Exit(fatal_exit_status);
  }
  return std::move(*built);
}

int run_desktop(bool automation) {
  choose_page_painting();
  // A start hands the backup file to the page through a few whole copies of it (read, checked, escaped, sent).
  // Blocks this large get pages of their own, given back the moment they are freed; left to the allocator's own
  // rule, the threshold rises after the first such free and later copies stay in its heap.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  shell_application shell;
  shell.builder = make_application_builder(automation);
  shell.ctx = build_context_on_startup_thread();
  const int status = run_application(shell);
  // The web engine's helper processes write the last local-storage changes while they end, once the web
  // context is gone and its messages are delivered. Leaving before them lets a quick relaunch read older
  // data, and their late write then undoes what that relaunch changed. Other children (a browser the system
  // started for a link) are not waited for. The shell stays alive meanwhile, since the menu-bar icon's
  // handlers still point at it (with window main gone they do nothing).
  const std::vector<pid_t> helpers = children_named("WebKit");
  shell.web_context.reset();
  wait_for_exit(helpers, std::chrono::seconds(10));
  // The restart after an update: the new image starts only once this one's storage is written.
  if (shell.after_exit) shell.after_exit();
  return status;
}

}  // namespace

int run() { return run_desktop(false); }

int run_for_automation() { return run_desktop(true); }

}  // namespace velora_crm_lib
