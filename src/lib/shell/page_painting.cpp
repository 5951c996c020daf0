/*
 * Switches the engine to CPU painting through the environment when the given folder lists no
 * render node.
 */
#include "lib/shell/page_painting.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace velora_crm_lib {

bool lacks_render_node(const std::string& dri_folder) {
  std::error_code error;
  // With the error code a folder that cannot be read ends the loop instead of throwing.
  for (std::filesystem::directory_iterator entry(dri_folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

void choose_page_painting(const std::string& dri_folder) {
  if (g_getenv(cpu_painting_variable) != nullptr || !lacks_render_node(dri_folder)) return;
  g_setenv(cpu_painting_variable, "1", FALSE);
}

}  // namespace velora_crm_lib
