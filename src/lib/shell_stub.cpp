// Placeholder until the desktop start-up lands.
#include "lib/shell.h"

namespace velora_crm_lib {

int run() { return 0; }

}  // namespace velora_crm_lib
