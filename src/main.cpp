// Process entry: only scans the arguments and hands over to the tool server or the desktop shell.
#include <cstring>

#include "lib/shell.h"
#include "mcp/mcp.h"

int main(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mcp") == 0) return velora_crm_lib::mcp::run();
  }
  return velora_crm_lib::run();
}
