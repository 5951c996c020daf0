#pragma once
// A joined worker thread with a chosen stack size and name.

#include <cstddef>
#include <functional>
#include <string>

#include "common/result.h"

namespace velora_crm_lib {

// Linux keeps 15 characters of a thread name (16 bytes with the terminator).
std::string kernel_thread_name(const std::string& name);

// Runs job on a new thread and waits until it has ended. The error is the system's refusal to create the
// thread; the job's own outcome travels through what it captures. Reports from the thread carry the full
// name.
status run_joined_thread(const std::string& name, std::size_t stack_bytes, std::function<void()> job);

}  // namespace velora_crm_lib
