#pragma once
// Waiting for this process's children before it ends.

#include <chrono>

namespace velora_crm_lib {

// Reaps children of this process until none is left or the time is up, running the default main context's
// pending events meanwhile (what the children wait for may still have to be sent from there). True when none
// is left. Meant for the very end of the process, after its event loop has stopped.
bool wait_for_children(std::chrono::milliseconds limit);

}  // namespace velora_crm_lib
