// Process entry: only scans the arguments and hands over to the tool server or the desktop shell, which the
// executable carries as a module and loads only for the desktop.
#include <csignal>
#include <span>

#include "lib/entry/desktop_image.h"
#include "lib/entry/desktop_loader.h"
#include "lib/entry/mode_switch.h"
#include "mcp/mcp.h"

namespace velora_crm {

int main(int argc, char** argv) {
  // A reader that went away makes writes fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  const char* const* arg_list = argv;
  const std::span<const char* const> args(arg_list, static_cast<std::size_t>(argc));
  if (velora_crm_lib::selects_tool_server(args)) return velora_crm_lib::mcp::run();
#ifdef VELORA_TEST_AUTOMATION
  constexpr bool automation = true;
#else
  constexpr bool automation = false;
#endif
  return velora_crm_lib::run_desktop_module(velora_crm_lib::desktop_image(), automation);
}

}  // namespace velora_crm

int main(int argc, char** argv) { return velora_crm::main(argc, argv); }
