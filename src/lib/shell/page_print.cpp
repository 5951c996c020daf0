#include "lib/shell/page_print.h"

#include <gtk/gtkunixprint.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "lib/context/app_page.h"
#include "lib/platform/gobject_ref.h"
#include "lib/platform/loop_callbacks.h"
#include "lib/platform/signal_state.h"

namespace velora_crm_lib {

namespace {

// Read by end-to-end tests only; the release executable never looks at it.
constexpr const char* pdf_output_variable = "VELORA_PRINT_PDF";
constexpr const char* print_request_handler = "veloraPrintRequest";

// A view under WebDriver drops the page's window.print() before it reaches the "print" signal, so the
// automation build routes the page's request to the shell itself.
constexpr const char* print_request_script =
    "window.print = () => window.webkit.messageHandlers.veloraPrintRequest.postMessage(null);";

gboolean on_print_to_dialog(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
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
  if (backend == nullptr || std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") != 0) return FALSE;
  search.printer = gtk_printer_get_name(printer);
  return TRUE;
}

// The listing ends inside the backend's signal: the print, which lists the printers again to find its own, goes
// from the main loop afterwards.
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
  if (pdf == nullptr || *pdf == '\0') {
    g_signal_connect(view, "print", G_CALLBACK(on_print_to_dialog), nullptr);
    return;
  }
  connect_with_state(view, "print", G_CALLBACK(on_print_signal), std::make_unique<std::string>(pdf));
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(print_request_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, app_page_patterns(), nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_content_manager_register_script_message_handler(ucm, print_request_handler);
  const std::string request_signal = std::string("script-message-received::") + print_request_handler;
  connect_with_state(ucm, request_signal.c_str(), G_CALLBACK(on_print_request),
                     std::make_unique<pdf_target>(pdf_target{view, pdf}));
}

}  // namespace velora_crm_lib
