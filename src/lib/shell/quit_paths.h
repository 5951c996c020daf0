#pragma once
// The ways the running application ends. The page's own Ctrl+Q has made its writes when it asks to exit; every
// other way (the menu-bar icon's quit, a termination signal, the restart after an update) first asks the page to
// make its pending writes and waits for it for a short while, then takes the window down.

#include <functional>

#include "lib/shell/shell_application.h"

namespace velora_crm_lib {

// How long a quit waits for the page before it goes on without it: a page that has not answered by then is
// taken for hung, while one on a machine loaded past its cores has needed more than 2 s for the keys before it.
inline constexpr unsigned page_flush_wait_ms = 5000;

// The key the shell hands the page to ask it to write and exit. The web view passes keys to the page one at a
// time, in order, so the page gets it after every key typed before it; a script call would overtake them.
inline constexpr guint page_quit_keyval = GDK_KEY_F24;

// Asks the page to make its pending writes and exit, and ends the application with the status after at most
// page_flush_wait_ms; `then` runs once the event loop and the web engine's helpers have ended (the restart's
// exec). A second request while one waits changes nothing.
void quit_after_page_flush(shell_application& shell, int status, std::function<void()> then = {});

// The page's own exit request (plugin:process|exit). During a quit of the shell's it tells on standard error
// that the page answered, so a test can tell that from the quit that went on without it.
void page_asked_to_exit(shell_application& shell, int status);

// What a quit of the shell's writes on standard error about how it ended.
inline constexpr const char* page_answered_line = "quit: the page made its writes and asked to exit\n";
inline constexpr const char* page_did_not_answer_line = "quit: the page did not answer; ending without it\n";

// The application this process runs, for the commands that end it; null outside run_application.
void set_running_shell(shell_application* shell);
shell_application* running_shell();

}  // namespace velora_crm_lib
