#pragma once
// The running desktop application: the GtkApplication, the context it was built from, and window main.
// Areas that hook into the life of the application (menu-bar icon, close-to-hide, reopen) do so through the
// application_builder and the functions below.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "lib/context/application_context.h"
#include "lib/platform/gobject_ref.h"
#include "lib/platform/instance_lock.h"

namespace velora_crm_lib {

struct shell_application;

// A window event as the hooks see it. A close request can be cancelled (the window then stays).
struct window_event {
  enum class kind { close_requested, destroyed } type;
  bool cancel_close = false;
};

// An application event. A reopen is a later launch of the executable while this one runs.
struct run_event {
  enum class kind { ready, reopen, exit_requested } type;
  bool has_visible_window = false;  // reopen only
};

using setup_step = std::function<status(shell_application&)>;
using window_event_handler = std::function<void(shell_application&, GtkWindow*, window_event&)>;
using run_event_callback = std::function<void(shell_application&, const run_event&)>;

// What the start-up collects before the application exists.
struct application_builder {
  setup_step setup;  // run once, right after window main is created
  std::vector<window_event_handler> window_event_handlers;
  run_event_callback on_run_event;  // empty: a reopen shows and focuses window main
  bool automation = false;          // test builds only: WebDriver may drive the view
};

struct shell_application {
  application_context ctx;
  application_builder builder;
  gobject_ref<GtkApplication> app;
  gobject_ref<WebKitWebContext> web_context;
  std::string page_policy;           // the Content-Security-Policy header of the app's pages
  GtkWindow* main_window = nullptr;  // owned by GTK once created; null after destruction
  WebKitWebView* main_view = nullptr;
  int exit_status = 0;
  bool quitting = false;             // a quit is under way; later requests change nothing
  bool exiting = false;              // the window is being taken down and the loop ended
  bool waiting_for_page = false;     // the quit key has gone to the page, which has not asked to exit yet
  std::function<void()> after_exit;  // runs once the loop and the web engine's helpers have ended
  std::optional<instance_lock> folder_lock;  // held from before window main exists to the process's end
};

// The window with that label, or null.
GtkWindow* find_window(shell_application& shell, std::string_view label);

// Shows and focuses a window; best effort.
void show_and_focus(GtkWindow* window);

// Shows and focuses window main when it exists (second launch, reopen from the menu-bar icon).
void show_main_window(shell_application& shell);

// Ends the event loop; run() then returns this status. The web view is torn down first so local storage is
// written out.
void request_exit(shell_application& shell, int status);

// Builds the GtkApplication with id dev.norvik.velora and runs it; returns the exit status. A start on a data
// folder that another process holds asks that one to show its window and returns 0 without making one.
int run_application(shell_application& shell);

}  // namespace velora_crm_lib
