#pragma once
// The page's print request (window.print()) as the desktop's print dialog; an automation build can instead write
// the printout to a PDF file without any dialog.

#include <webkit2/webkit2.h>

namespace velora_crm_lib {

// With `automation` and VELORA_PRINT_PDF naming a file, every print request of the app's page writes that file as
// PDF and shows no dialog; otherwise the print dialog opens over the view's window, and the page stays in its
// screen layout until the user prints. With `automation` the dialog reports its texts on standard error, and
// VELORA_PRINT_DIALOG (any text) brings the page's requests, which WebDriver drops, to it.
void connect_page_print(WebKitWebView* view, WebKitUserContentManager* ucm, bool automation);

}  // namespace velora_crm_lib
