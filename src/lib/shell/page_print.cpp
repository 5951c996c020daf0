#include "lib/shell/page_print.h"

#include <gtk/gtkunixprint.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "lib/context/app_page.h"
#include "lib/platform/gobject_ref.h"
#include "lib/platform/loop_callbacks.h"
#include "lib/platform/signal_state.h"
#include "lib/shell/shell_language.h"

namespace velora_crm_lib {

namespace {

// Read by end-to-end tests only; the release executable never looks at them.
constexpr const char* pdf_output_variable = "VELORA_PRINT_PDF";
constexpr const char* dialog_variable = "VELORA_PRINT_DIALOG";
constexpr const char* print_request_handler = "veloraPrintRequest";

// A view under WebDriver drops the page's window.print() before it reaches the "print" signal, so the
// automation build routes the page's request to the shell itself.
constexpr const char* print_request_script =
    "window.print = () => window.webkit.messageHandlers.veloraPrintRequest.postMessage(null);";

// Test builds: the dialog's title and buttons, "print dialog: Title|Cancel|Print", on standard error.
void report_print_dialog(GtkWidget* dialog) {
  std::string labels = gtk_window_get_title(GTK_WINDOW(dialog));
  for (int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_OK}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    const char* label =
        button != nullptr && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
    labels += std::string("|") + (label != nullptr ? label : "");
  }
  g_message("print dialog: %s", labels.c_str());
}

// Holds the view for the print the user may still start; the dialog goes with the view's window, and this
// state with the dialog.
struct print_dialog {
  gobject_ref<WebKitWebView> view;
};

// The operation of the page's own request (window.print()) holds the page until the request returns: a dialog
// run inside it freezes the window behind it and the page's scripts, and printed after the request has
// returned it leaves the page in print layout. So the request only opens the dialog, and the user's choice is
// printed by an operation of its own, which lays the page out for print while it prints and then gives it
// back.
void on_print_dialog_answered(GtkDialog* widget, int response, gpointer data) {
  auto& state = *static_cast<print_dialog*>(data);
  if (response == GTK_RESPONSE_OK) {
    GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
    g_autoptr(GtkPrintSettings) settings = gtk_print_unix_dialog_get_settings(dialog);
    if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog); printer != nullptr)
      gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
    WebKitPrintOperation* operation = webkit_print_operation_new(state.view.get());
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(dialog));
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                       g_printerr("print: %s\n", error->message);
                     }),
                     nullptr);
    // The operation lives until its "finished" signal.
    g_signal_connect(operation, "finished",
                     G_CALLBACK(+[](WebKitPrintOperation* done, gpointer) { g_object_unref(done); }),
                     nullptr);
    webkit_print_operation_print(operation);
  }
  gtk_widget_destroy(GTK_WIDGET(widget));
}

// The dialog does not hold the main loop, nor the page: the window behind it keeps drawing the screen's
// layout. Its title and buttons speak the page's language; the toolkit's own texts in it follow the messages'
// locale, which the page's language sets too.
void open_print_dialog(WebKitWebView* view, bool report) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  const shell_texts& texts = current_shell_texts();
  GtkWidget* dialog = gtk_print_unix_dialog_new(texts.print.c_str(), parent);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
  gtk_print_unix_dialog_set_embed_page_setup(print, TRUE);
  gtk_print_unix_dialog_set_manual_capabilities(
      print,
      static_cast<GtkPrintCapabilities>(
          GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
          GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_GENERATE_PDF |
          GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
  for (const auto& [response, label] :
       {std::pair{GTK_RESPONSE_CANCEL, &texts.cancel}, {GTK_RESPONSE_OK, &texts.print}}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (button != nullptr && GTK_IS_BUTTON(button)) gtk_button_set_label(GTK_BUTTON(button), label->c_str());
  }
  connect_with_state(dialog, "response", G_CALLBACK(on_print_dialog_answered),
                     std::make_unique<print_dialog>(print_dialog{
                         gobject_ref<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref(view)))}));
  if (report) report_print_dialog(dialog);
  gtk_widget_show(dialog);
}

// The page's own operation is dropped unprinted.
gboolean on_print_to_dialog(WebKitWebView* view, WebKitPrintOperation*, gpointer report) {
  open_print_dialog(view, report != nullptr);
  return TRUE;
}

// GTK's file printer writes the pages to the output address in the chosen format.
void print_to_pdf_with(WebKitPrintOperation* operation, const std::string& path, const char* printer) {
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) return;
  g_autoptr(GtkPrintSettings) settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, printer);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
  webkit_print_operation_set_print_settings(operation, settings);
  // Without a page setup the file printer has no paper, and so no pages.
  g_autoptr(GtkPageSetup) page = gtk_page_setup_new();
  g_autoptr(GtkPaperSize) a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size_and_default_margins(page, a4);
  webkit_print_operation_set_page_setup(operation, page);
  g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                     g_printerr("print: %s\n", error->message);
                   }),
                   nullptr);
  webkit_print_operation_print(operation);
}

// A print waiting for the toolkit to list its printers; it holds the operation until then.
struct printer_search {
  gobject_ref<WebKitPrintOperation> operation;
  std::string path;
  std::optional<std::string> printer;
};

// The file printer is told by its backend, never by its shown name, which the toolkit translates.
gboolean on_printer_listed(GtkPrinter* printer, gpointer data) {
  auto& search = *static_cast<printer_search*>(data);
  GtkPrintBackend* backend = gtk_printer_get_backend(printer);
  if (backend == nullptr || std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") != 0)
    return FALSE;
  search.printer = gtk_printer_get_name(printer);
  return TRUE;
}

// The listing ends inside the backend's signal: the print, which lists the printers again to find its own,
// goes from the main loop afterwards.
void on_search_done(gpointer data) {
  std::shared_ptr<printer_search> done(static_cast<printer_search*>(data));
  if (!done->printer) {
    g_printerr("print: the toolkit has no file printer\n");
    return;
  }
  run_when_idle([done] { print_to_pdf_with(done->operation.get(), done->path, done->printer->c_str()); });
}

void print_to_pdf(WebKitPrintOperation* operation, const std::string& path) {
  auto* search = new printer_search{
      gobject_ref<WebKitPrintOperation>::adopt(WEBKIT_PRINT_OPERATION(g_object_ref(operation))), path, {}};
  gtk_enumerate_printers(on_printer_listed, search, on_search_done, FALSE);
}

gboolean on_print_signal(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
  print_to_pdf(operation, *static_cast<const std::string*>(data));
  return TRUE;
}

struct pdf_target {
  WebKitWebView* view;
  std::string path;
};

void on_print_request_to_dialog(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer view) {
  open_print_dialog(WEBKIT_WEB_VIEW(view), true);
}

// The operation lives until its "finished" signal.
void on_print_request(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  const auto* target = static_cast<const pdf_target*>(data);
  WebKitPrintOperation* operation = webkit_print_operation_new(target->view);
  g_signal_connect(operation, "finished",
                   G_CALLBACK(+[](WebKitPrintOperation* done, gpointer) { g_object_unref(done); }), nullptr);
  print_to_pdf(operation, target->path);
}

}  // namespace

void connect_page_print(WebKitWebView* view, WebKitUserContentManager* ucm, bool automation) {
  const char* pdf = automation ? std::getenv(pdf_output_variable) : nullptr;
  const bool to_pdf = pdf != nullptr && *pdf != '\0';
  if (to_pdf)
    connect_with_state(view, "print", G_CALLBACK(on_print_signal), std::make_unique<std::string>(pdf));
  else
    g_signal_connect(view, "print", G_CALLBACK(on_print_to_dialog), automation ? view : nullptr);
  const char* dialog = automation ? std::getenv(dialog_variable) : nullptr;
  if (!to_pdf && (dialog == nullptr || *dialog == '\0')) return;
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(print_request_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, app_page_patterns(), nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_content_manager_register_script_message_handler(ucm, print_request_handler);
  const std::string request_signal = std::string("script-message-received::") + print_request_handler;
  if (to_pdf) {
    connect_with_state(ucm, request_signal.c_str(), G_CALLBACK(on_print_request),
                       std::make_unique<pdf_target>(pdf_target{view, pdf}));
  } else {
    g_signal_connect(ucm, request_signal.c_str(), G_CALLBACK(on_print_request_to_dialog), view);
  }
}

}  // namespace velora_crm_lib
