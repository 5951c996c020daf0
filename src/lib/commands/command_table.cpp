#include "lib/commands/command_table.h"

#include <cstdlib>

#include "common/app_paths.h"
#include "lib/bridge/script_bridge.h"
#include "lib/commands/native_commands.h"
#include "lib/platform/fatal.h"
#include "lib/services/autostart_entry.h"
#include "lib/services/fs_service.h"
#include "lib/services/shell_services.h"
#include "lib/shell/quit_paths.h"
#include "lib/shell/shell_application.h"
#include "lib/updater/update_commands.h"

namespace velora_crm_lib::commands {

result<std::shared_ptr<const bridge::command_router>> build_command_router(const application_context& ctx,
                                                                           WebKitWebView* view) {
  auto grant = grant::parse_command_grant(ctx.grant.raw_json);
  if (!grant) return make_error("invalid command grant: " + grant.error());
  auto router = std::make_shared<bridge::command_router>(std::move(grant).value());

  register_native_commands(*router);

  // Paths the user picks in a save dialog may be written by the file service for the rest of the run.
  auto picked = std::make_shared<grant::picked_paths>();
  services::register_fs_service(*router, {app_data_dir(), picked});
  services::register_biometric_service(*router);

  auto updates = updater::configured_update_service(ctx);
  updater::register_update_commands(*router, updates);

  services::shell_environment shell;
  shell.version = ctx.package.version_text;
  if (auto entry = services::autostart_entry_path()) shell.autostart_entry = entry.value();
  shell.picked = picked;
  shell.main_window = [view]() -> GtkWindow* {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  };
  // A restart after an update must start the file the update wrote, not the replaced one, and only once the
  // page's writes have reached storage.
  shell.restart = [target = updates->settings().target.string()] {
    auto exec = [target] { services::exec_self(target.empty() ? "/proc/self/exe" : target); };
    if (shell_application* app = running_shell()) {
      quit_after_page_flush(*app, 0, exec);
    } else {
      exec();
    }
  };
  shell.exit = [](int code) {
    if (shell_application* app = running_shell()) {
      page_asked_to_exit(*app, code);
    } else {
      std::exit(code);
    }
  };
  if (shell_application* app = running_shell()) shell.report = app->builder.automation;
  services::register_shell_services(*router, std::move(shell));
  // Further services add their commands here with router->add_service(service, command, handler); each is
  // reachable only as far as the grant allows it.

  return std::shared_ptr<const bridge::command_router>(std::move(router));
}

void attach_command_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           const application_context& ctx) {
  auto router = build_command_router(ctx, view);
  if (!router) fatal(router.error());
  bridge::install_script_bridge(view, ucm, std::move(router).value(), ctx.main_window_label);
}

}  // namespace velora_crm_lib::commands
