// Placeholder until the command bridge lands: the page gets no commands.
#include "lib/bridge/bridge.h"

namespace velora_crm_lib {

void attach_command_bridge(WebKitWebView*, WebKitUserContentManager*, const application_context&) {}

}  // namespace velora_crm_lib
