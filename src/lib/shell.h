#pragma once
// The desktop start-up.

namespace velora_crm_lib {

// Builds the desktop application and runs its event loop; returns the process exit status.
int run();

// The same with the web view's automation (WebDriver) allowed; only the test executable calls it.
int run_for_automation();

}  // namespace velora_crm_lib
