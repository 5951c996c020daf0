#include "lib/shell/page_dialogs.h"

#include <memory>
#include <string>

#include "lib/platform/signal_state.h"
#include "lib/shell/shell_language.h"
#include "lib/shell/toolkit_text.h"

namespace velora_crm_lib {

namespace {

GtkWindow* toplevel_of(WebKitWebView* view) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// The buttons carry the page's language, not the desktop's: the toolkit's stock buttons follow the latter.
GtkWidget* message_dialog(WebKitWebView* view, GtkMessageType type, bool with_cancel, const char* text) {
  GtkWindow* parent = toplevel_of(view);
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_DESTROY_WITH_PARENT | (with_cancel ? GTK_DIALOG_MODAL : 0));
  // Laid out like the app's own questions: the product title as the heading, the page's text below it.
  const char* title = parent != nullptr ? gtk_window_get_title(parent) : nullptr;
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, flags, type, GTK_BUTTONS_NONE, "%s", title != nullptr ? title : text);
  if (title != nullptr) {
    gtk_window_set_title(GTK_WINDOW(dialog), title);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text);
  }
  const shell_texts& texts = current_shell_texts();
  if (with_cancel) gtk_dialog_add_button(GTK_DIALOG(dialog), texts.cancel.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), texts.ok.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return dialog;
}

// Releases the page's dialog object: a dialog closed without an answer gives the page false or null.
struct script_dialog_release {
  void operator()(WebKitScriptDialog* dialog) const {
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
  }
};

// The page waits until the user answers. The box's "response" handler owns this state, so it goes, and the
// page is released, when the box is destroyed: after an answer, or with the window while still open.
struct pending_box {
  std::unique_ptr<WebKitScriptDialog, script_dialog_release> dialog;
  GtkWidget* entry = nullptr;  // prompt only; a child of the box
};

void on_box_answered(GtkDialog* widget, int response, gpointer data) {
  auto& pending = *static_cast<pending_box*>(data);
  WebKitScriptDialog* dialog = pending.dialog.get();
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Without a text set the page's prompt() gives null.
      if (accepted)
        webkit_script_dialog_prompt_set_text(dialog, gtk_entry_get_text(GTK_ENTRY(pending.entry)));
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  gtk_widget_destroy(GTK_WIDGET(widget));
}

// Test builds: the length of each box's text and its buttons, "page box: Cancel|OK", on standard error.
void report_box(GtkWidget* box, const std::string& text) {
  g_message("page box text: %zu bytes", text.size());
  std::string labels;
  for (int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_OK}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
    if (button == nullptr || !GTK_IS_BUTTON(button)) continue;
    const char* label = gtk_button_get_label(GTK_BUTTON(button));
    labels += labels.empty() ? "" : "|";
    labels += label != nullptr ? label : "";
  }
  g_message("page box: %s", labels.c_str());
}

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer report) {
  const char* given = webkit_script_dialog_get_message(dialog);
  const std::string text = shown_message(given != nullptr ? given : "");
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  if (type == WEBKIT_SCRIPT_DIALOG_ALERT) {
    // Shown without holding the page: its script goes on at once.
    GtkWidget* box = message_dialog(view, GTK_MESSAGE_INFO, false, text.c_str());
    g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    if (report != nullptr) report_box(box, text);
    gtk_widget_show(box);
    return TRUE;
  }
  auto pending = std::make_unique<pending_box>();
  pending->dialog.reset(webkit_script_dialog_ref(dialog));
  GtkWidget* box = message_dialog(view, GTK_MESSAGE_QUESTION, true, text.c_str());
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    pending->entry = gtk_entry_new();
    const char* suggested = webkit_script_dialog_prompt_get_default_text(dialog);
    gtk_entry_set_text(GTK_ENTRY(pending->entry), shown_message(suggested != nullptr ? suggested : "").c_str());
    gtk_entry_set_activates_default(GTK_ENTRY(pending->entry), TRUE);
    gtk_box_pack_end(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(box))), pending->entry, FALSE, FALSE, 0);
    gtk_widget_show(pending->entry);
  }
  connect_with_state(box, "response", G_CALLBACK(on_box_answered), std::move(pending));
  if (report != nullptr) report_box(box, text);
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace

void connect_page_dialogs(WebKitWebView* view, bool report) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), report ? view : nullptr);
}

}  // namespace velora_crm_lib
