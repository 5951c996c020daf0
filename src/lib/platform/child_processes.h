#pragma once
// Waiting for some of this process's children before it ends.

#include <sys/types.h>

#include <chrono>
#include <string_view>
#include <vector>

namespace velora_crm_lib {

// The running children of this process whose command name (as the kernel keeps it, 15 characters) starts
// with prefix.
std::vector<pid_t> children_named(std::string_view prefix);

// Waits until each of these processes has ended or the time is up, running the default main context's
// pending events meanwhile (what they wait for may still have to be sent from there). True when all have
// ended. Meant for the very end of the process, after its event loop has stopped.
bool wait_for_exit(const std::vector<pid_t>& pids, std::chrono::milliseconds limit);

}  // namespace velora_crm_lib
