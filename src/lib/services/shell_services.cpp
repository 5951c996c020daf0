/*
 * Adds handlers for opening addresses, dialogs, start at login, process control, the version and
 * window commands to the router, all sharing one environment. A handler that takes arguments
 * checks them first and answers a wrong one with an error before it touches the desktop. Most send
 * their answer before they return; opening an address and the two dialogs move the reply handle
 * into state that a later main-loop callback uses. A file chosen in the save dialog enters the
 * shared picked set before the page hears of it. Restart and exit answer first and act from an
 * idle callback.
 */
#include "lib/services/shell_services.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/file_io.h"
#include "common/os_error.h"
#include "common/running_executable.h"
#include "lib/grant/url_scope.h"
#include "lib/platform/gobject_ref.h"
#include "lib/platform/loop_callbacks.h"
#include "lib/platform/signal_state.h"
#include "lib/services/autostart_entry.h"
#include "lib/shell/shell_language.h"
#include "lib/shell/toolkit_text.h"

namespace velora_crm_lib::services {
namespace {

using bridge::command_call;
using bridge::reply_value;
using nlohmann::json;

// Answers enable and disable when the environment has no entry path; is_enabled answers false in
// that case instead of an error.
constexpr const char* no_config_folder = "start at login: neither XDG_CONFIG_HOME nor HOME is set";

// Success has no value of its own, so the page receives JSON null; a failure keeps its error text.
reply_value from_status(const status& s) {
  return s ? reply_value(json(nullptr)) : reply_value(make_error(s.error()));
}

// ---- opener

void open_url(command_call call) {
  auto url = bridge::string_arg(call, "url");
  if (!url) return call.reply.send(make_error(url.error()));
  // The launch below uses the text this check returns, not the argument as it came, so what was
  // checked is what opens.
  auto checked = grant::check_url(call.scopes, url.value());
  if (!checked) return call.reply.send(make_error(checked.error()));
  // The launch ends after this function has returned, so the reply handle moves into the callback.
  // Held through a shared pointer, it leaves the lambda copyable and can be sent from it although
  // the captures are const.
  auto launched = when_ready(
      [reply = std::make_shared<bridge::reply_handle>(std::move(call.reply))](GObject*, GAsyncResult* res) {
        // The finish call sets this only when it returns false, so the message is read in that
        // branch alone; g_autoptr frees it.
        g_autoptr(GError) error = nullptr;
        if (g_app_info_launch_default_for_uri_finish(res, &error)) {
          reply->send(json(nullptr));
        } else {
          reply->send(make_error(std::string("cannot open the address: ") + error->message));
        }
      });
  g_app_info_launch_default_for_uri_async(checked.value().c_str(), nullptr, nullptr, launched.callback,
                                          launched.data);
}

// ---- dialogs

// Owns a native file chooser (the one reference its constructor gives) until it answers: a native dialog is
// no widget, so nothing else keeps it while it shows.
struct save_dialog {
  // Emptied by the first answer, which moves the chooser into a local of the handler.
  gobject_ref<GtkFileChooserNative> chooser;
  bridge::reply_handle reply;
  std::shared_ptr<grant::picked_paths> picked;
};

// Settles the page's call for every response: a path for an accepted file, null when the user
// backs out, an error when the chosen path cannot be resolved.
void on_save_answered(GtkNativeDialog*, gint response, gpointer data) {
  auto& dialog = *static_cast<save_dialog*>(data);
  // Dropping the chooser ends the signal's hold on this state, which then goes once this handler returns.
  gobject_ref<GtkFileChooserNative> chooser = std::move(dialog.chooser);
  // Cancelling and closing the dialog both come here; neither is an error for the page.
  if (response != GTK_RESPONSE_ACCEPT) return dialog.reply.send(json(nullptr));
  // The toolkit hands over a newly allocated string, which g_autofree releases. It is null when
  // the choice has no local file name, and that is answered like a cancel.
  g_autofree gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser.get()));
  if (chosen == nullptr) return dialog.reply.send(json(nullptr));
  // The user chose this file: the file service may write it for the rest of the run.
  auto resolved = grant::resolve_request_path("/", chosen);
  if (!resolved) return dialog.reply.send(make_error(resolved.error()));
  // Added before the reply goes out, because the page may ask for a write as soon as it has the
  // path. The set holds the resolved path, while the page gets the path as the chooser named it.
  dialog.picked->add(resolved.value());
  dialog.reply.send(json(std::string(chosen)));
}

// One entry of the dialog's file type list. Extensions carry no leading dot, as add_filters puts
// "*." in front: "csv" becomes "*.csv".
struct file_filter {
  std::string name;
  std::vector<std::string> extensions;
};

// `filters`: [{name, extensions: [text…]}]; both members may be left out. Read in full before a dialog
// exists, so a wrong member is an argument error and never a half-built dialog.
result<std::vector<file_filter>> filters_arg(const command_call& call) {
  auto filters = bridge::optional_array_arg(call, "filters");
  if (!filters) return make_error(filters.error());
  std::vector<file_filter> read;
  // Without the argument the list is empty, and the dialog then shows no type choice.
  if (!filters.value()) return read;
  const auto wrong = [&](const char* what) { return bridge::argument_error(call, "filters", what); };
  for (const auto& filter : *filters.value()) {
    if (!filter.is_object()) return wrong("each filter must be an object {name, extensions}");
    file_filter f;
    // Only an absent member counts as left out. A name given as null is found here and fails the
    // text check, and extensions behave the same way.
    if (auto name = filter.find("name"); name != filter.end()) {
      if (!name->is_string()) return wrong("a filter's name must be a text");
      f.name = name->get<std::string>();
    }
    if (auto extensions = filter.find("extensions"); extensions != filter.end()) {
      if (!extensions->is_array()) return wrong("a filter's extensions must be an array of texts");
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) return wrong("a filter's extensions must be an array of texts");
        f.extensions.push_back(extension.get<std::string>());
      }
    }
    read.push_back(std::move(f));
  }
  return read;
}

// The user's Documents folder as the desktop names it, or the home folder where there is none.
std::filesystem::path documents_or_home() {
  // GLib owns this string, so it is not freed here. It may be null, or name a folder that no
  // longer exists, hence both checks below.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents != nullptr && files::is_directory(documents)) return documents;
  return g_get_home_dir();
}

void add_filters(GtkFileChooser* chooser, const std::vector<file_filter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* f = gtk_file_filter_new();  // the chooser takes the floating reference
    // The label is shortened for display only; the patterns use the extensions as given.
    gtk_file_filter_set_name(f, shown_label(filter.name).c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(f, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, f);
  }
}

// Builds and shows the save dialog, then returns without waiting. The answer comes from
// on_save_answered, which owns the reply from the moment the signal is connected.
void dialog_save(const shell_environment& env, command_call call) {
  auto default_path = bridge::optional_string_arg(call, "defaultPath");
  if (!default_path) return call.reply.send(make_error(default_path.error()));
  auto title = bridge::optional_string_arg(call, "title");
  if (!title) return call.reply.send(make_error(title.error()));
  auto filters = filters_arg(call);
  if (!filters) return call.reply.send(make_error(filters.error()));

  // The callback may be unset or answer null; the dialog then opens without a parent window.
  GtkWindow* parent = env.main_window ? env.main_window() : nullptr;
  // The title and the buttons speak the page's language, not the desktop's, which the toolkit's own follow.
  const shell_texts& texts = current_shell_texts();
  // Only a missing title falls back to the page language's word for saving; an empty one stays
  // empty. The named string keeps the text alive for the constructor and the report below.
  const std::string shown_title = shown_label(title.value().value_or(texts.save));
  auto owned = gobject_ref<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
      shown_title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, texts.save.c_str(), texts.cancel.c_str()));
  // A plain pointer taken while the owner is still here: the owner moves into the signal's state
  // further down, and the dialog is still needed after that to be shown.
  GtkFileChooserNative* chooser = owned.get();
  GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
  // The toolkit asks about replacing an existing file itself, so an accept response arrives only
  // once the user has agreed.
  gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  // A bare name (every export gives one) opens in the user's documents, never in the folder the app happened
  // to be started from.
  std::filesystem::path suggested(default_path.value().value_or(""));
  // For "/data/out.csv" the dialog opens in /data and offers "out.csv". For "sub/out.csv" it opens
  // in the documents folder and offers "out.csv" too, since a relative folder part is dropped.
  gtk_file_chooser_set_current_folder(
      as_chooser, (suggested.is_absolute() ? suggested.parent_path() : documents_or_home()).c_str());
  if (!suggested.empty()) gtk_file_chooser_set_current_name(as_chooser, suggested.filename().c_str());
  add_filters(as_chooser, filters.value());
  if (env.report) g_message("save dialog: %s|%s|%s", shown_title.c_str(), texts.cancel.c_str(), texts.save.c_str());

  connect_with_state(
      chooser, "response", G_CALLBACK(on_save_answered),
      std::make_unique<save_dialog>(save_dialog{std::move(owned), std::move(call.reply), env.picked}));
  // Shown last, once the handler and its state are in place to take the response.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// The answer is the label the page gave, as it gave it (its own words when it gave none), whatever was shown.
struct message_dialog {
  bridge::reply_handle reply;
  // The text sent back, which can differ from the button's: it is neither shortened nor put into
  // the page's language.
  std::string ok_label;
  std::string cancel_label;
};

void on_message_answered(GtkDialog* self, gint response, gpointer data) {
  auto& state = *static_cast<message_dialog*>(data);
  // Only the OK button yields the OK label. Escape or the close button give other response codes,
  // and those count as cancel.
  state.reply.send(json(response == GTK_RESPONSE_OK ? state.ok_label : state.cancel_label));
  // Comes after the send, because the state belongs to the dialog's signal connection and goes
  // with the dialog.
  gtk_widget_destroy(GTK_WIDGET(self));
}

// Checks the arguments, builds a modal message box and returns while it shows; on_message_answered
// sends the answer later.
void dialog_message(const shell_environment& env, command_call call) {
  auto message = bridge::string_arg(call, "message");
  if (!message) return call.reply.send(make_error(message.error()));
  auto title = bridge::optional_string_arg(call, "title");
  if (!title) return call.reply.send(make_error(title.error()));
  auto kind = bridge::optional_string_arg(call, "kind");
  if (!kind) return call.reply.send(make_error(kind.error()));
  auto ok_label = bridge::optional_string_arg(call, "okLabel");
  if (!ok_label) return call.reply.send(make_error(ok_label.error()));
  auto cancel_label = bridge::optional_string_arg(call, "cancelLabel");
  if (!cancel_label) return call.reply.send(make_error(cancel_label.error()));

  const std::string k = kind.value().value_or("info");
  // A kind other than "warning" or "error" is shown as information, not refused.
  const GtkMessageType type = k == "warning" ? GTK_MESSAGE_WARNING
                              : k == "error" ? GTK_MESSAGE_ERROR
                                             : GTK_MESSAGE_INFO;
  GtkWindow* parent = env.main_window ? env.main_window() : nullptr;
  // An empty title counts as none. With a title, that is the headline and the message goes below
  // it; without one, the message itself is the headline.
  const bool has_title = title.value() && !title.value()->empty();
  const std::string shown_text = shown_message(message.value());
  const std::string shown_title = has_title ? shown_label(*title.value()) : std::string();
  // The page's text is passed as an argument to "%s" and never as the format, so a message such as
  // "50% done" shows as written.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", has_title ? shown_title.c_str() : shown_text.c_str());
  if (has_title) {
    gtk_window_set_title(GTK_WINDOW(dialog), shown_title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", shown_text.c_str());
  }
  // A button the page names nothing shows the page's language; the toolkit's stock texts follow the desktop's.
  const shell_texts& texts = current_shell_texts();
  const std::string shown_cancel = shown_label(cancel_label.value().value_or(texts.cancel));
  const std::string shown_ok = shown_label(ok_label.value().value_or(texts.ok));
  // The fallbacks here are the fixed words "OK" and "Cancel", not the shell texts: a page that
  // names no button can compare the answer with "OK" whatever language the button shows.
  auto state = std::make_unique<message_dialog>(message_dialog{
      std::move(call.reply), ok_label.value().value_or("OK"), cancel_label.value().value_or("Cancel")});
  // The cancel button exists only when the page named it. A box with the OK button alone still
  // answers "Cancel" when it is closed.
  if (cancel_label.value()) gtk_dialog_add_button(GTK_DIALOG(dialog), shown_cancel.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), shown_ok.c_str(), GTK_RESPONSE_OK);
  if (env.report) {
    // Logs the button labels but only the size of the message, not its words.
    g_message("message box: %s%s%s (%zu bytes of text)", cancel_label.value() ? shown_cancel.c_str() : "",
              cancel_label.value() ? "|" : "", shown_ok.c_str(), shown_text.size());
  }
  // Must follow the adding of the buttons, as the toolkit looks for an existing button with this
  // response to make it the default.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // A dialog that goes with its window unanswered drops the state, and with it the page's call settles.
  connect_with_state(dialog, "response", G_CALLBACK(on_message_answered), std::move(state));
  gtk_widget_show_all(dialog);
}

// ---- window

void start_dragging(const shell_environment& env, command_call call) {
  GtkWindow* window = env.main_window ? env.main_window() : nullptr;
  // Each lookup depends on the one before and passes a null on, so a missing window, display, seat
  // or pointer ends in the single error below.
  GdkDisplay* display = window ? gtk_widget_get_display(GTK_WIDGET(window)) : nullptr;
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return call.reply.send(make_error("the window cannot be dragged now"));
  gint x = 0;
  gint y = 0;
  // The command carries no input event, so the pointer's position is asked for here. It is in
  // screen coordinates, which the move drag expects.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
  // Answers once the drag has been started, not when the user lets go.
  call.reply.send(json(nullptr));
}

void toggle_maximize(const shell_environment& env, command_call call) {
  GtkWindow* window = env.main_window ? env.main_window() : nullptr;
  // A missing window or one of fixed size is left alone, and the page still gets null instead of
  // an error.
  if (window != nullptr && gtk_window_get_resizable(window)) {
    if (gtk_window_is_maximized(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
  }
  call.reply.send(json(nullptr));
}

// Reads the process's arguments back from the kernel, where each ends in a zero byte: "app\0--x\0"
// gives "app" and "--x". An empty argument between two zero bytes is kept, so positions do not
// shift.
std::vector<std::string> own_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    // A last piece without its zero byte is taken up to the end of the data.
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

void exec_self(const std::string& executable) {
  std::vector<std::string> args = own_arguments();
  // These pointers lead into the strings of args, so args must stay unchanged until execv has been
  // called. The one extra slot is for the null that ends the list.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  // Reached only when execv failed, since success replaces this code. The process then runs on as
  // before.
  g_warning("restart failed: %s", os_error_text(errno).c_str());
}

void register_shell_services(bridge::command_router& router, shell_environment environment) {
  // The lambdas hold this by shared pointer, so the environment outlives this function for as long
  // as a handler or a queued exit needs it.
  auto env = std::make_shared<shell_environment>(std::move(environment));
  // The defaults are filled in before a handler can run, so restart and exit call these functions
  // without checking them.
  if (!env->restart) env->restart = [] { exec_self(); };
  if (!env->exit) env->exit = [](int code) { std::exit(code); };

  router.add_service("opener", "open_url", open_url);
  router.add_service("dialog", "save", [env](command_call call) { dialog_save(*env, std::move(call)); });
  router.add_service("dialog", "message",
                     [env](command_call call) { dialog_message(*env, std::move(call)); });

  router.add_service("autostart", "enable", [env](command_call call) {
    if (env->autostart_entry.empty()) return call.reply.send(make_error(no_config_folder));
    // Looked up at each call, so the entry names the executable running at that moment.
    auto exe = running_executable();
    if (!exe) return call.reply.send(make_error(exe.error()));
    call.reply.send(from_status(enable_autostart(env->autostart_entry, exe.value())));
  });
  router.add_service("autostart", "disable", [env](command_call call) {
    if (env->autostart_entry.empty()) return call.reply.send(make_error(no_config_folder));
    call.reply.send(from_status(disable_autostart(env->autostart_entry)));
  });
  router.add_service("autostart", "is_enabled", [env](command_call call) {
    call.reply.send(json(!env->autostart_entry.empty() && autostart_enabled(env->autostart_entry)));
  });

  router.add_service("process", "restart", [env](command_call call) {
    call.reply.send(json(nullptr));
    // After the reply has left: the new image takes over this process (and its single-instance name).
    run_when_idle(env->restart, G_PRIORITY_LOW);
  });

  router.add_service("process", "exit", [env](command_call call) {
    // Stays 0 when the code is missing or null. A number with a fraction part, such as 3.0, or a
    // text such as "3" is refused, and the application keeps running.
    int code = 0;
    if (!call.args.is_object()) {
      return call.reply.send(bridge::argument_error(call, "code", "the arguments are not a JSON object"));
    }
    if (const auto found = call.args.find("code"); found != call.args.end() && !found->is_null()) {
      if (!found->is_number_integer()) return call.reply.send(bridge::argument_error(call, "code", "expected a whole number"));
      code = found->get<int>();
    }
    call.reply.send(json(nullptr));
    // After the reply has left; the page made its writes before it asked.
    run_when_idle([env, code] { env->exit(code); }, G_PRIORITY_LOW);
  });

  router.add_service("app", "version", [env](command_call call) { call.reply.send(json(env->version)); });
  router.add_service("window", "start_dragging",
                     [env](command_call call) { start_dragging(*env, std::move(call)); });
  router.add_service("window", "internal_toggle_maximize",
                     [env](command_call call) { toggle_maximize(*env, std::move(call)); });
}

}  // namespace velora_crm_lib::services
