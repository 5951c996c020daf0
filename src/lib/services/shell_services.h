#pragma once
// The shell services beside the file service: opener, dialogs, start at login, process control, application
// queries and the window commands of the page's drag regions.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/bridge/dispatch.h"
#include "lib/grant/path_scope.h"

namespace velora_crm_lib::services {

struct shell_environment {
  std::string version;                          // the package version, for app|version
  std::filesystem::path autostart_entry;        // see autostart_entry_path(); empty when it has none
  std::shared_ptr<grant::picked_paths> picked;  // save-dialog choices, shared with the file service
  std::function<GtkWindow*()> main_window;      // may answer nullptr while no window exists
  std::function<void()> restart;                // replaces the running process; default: exec_self()
  std::function<void(int)> exit;                // ends the application with the status; default: std::exit
  bool report = false;                          // test builds: each dialog's texts on standard error
};

// Commands and arguments:
//   plugin:opener|open_url {url}                       http, https, mailto and tel only, the default handler
//   plugin:dialog|save {defaultPath?, filters?: [{name, extensions}], title?} → chosen path or null
//   plugin:dialog|message {message, title?, kind?: "info"|"warning"|"error", okLabel?, cancelLabel?}
//        → the label of the pressed button ("OK" / "Cancel" without labels); closing the dialog is cancel
//   Dialogs show a button or title the page left out in the page's language (shell_language.h), and every
//   text cut to a length the toolkit lays out at once (toolkit_text.h).
//   plugin:autostart|enable, |disable, |is_enabled → null, null, boolean
//   plugin:process|restart                             answers null, then replaces the process
//   plugin:process|exit {code?}                        answers null, then ends the application with the code
//   plugin:app|version → the version text
//   plugin:window|start_dragging, |internal_toggle_maximize → null
void register_shell_services(bridge::command_router& router, shell_environment env);

// Starts the executable afresh in this process with the arguments it was started with. After an update has
// replaced the file, /proc/self/exe still names the old one: the updater passes the path it replaced.
void exec_self(const std::string& executable = "/proc/self/exe");

}  // namespace velora_crm_lib::services
