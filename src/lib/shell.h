#pragma once
// The desktop start-up.

namespace velora_crm_lib {

// Builds the desktop application and runs its event loop; returns the process exit status.
int run();

}  // namespace velora_crm_lib
