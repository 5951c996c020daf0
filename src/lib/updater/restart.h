#pragma once
// Restarts the application by executing the (possibly just replaced) executable in place of this process.

#include <filesystem>

#include "common/result.h"

namespace velora_crm_lib::updater {

// Returns only when the exec fails. The arguments the process was started with are passed on.
status exec_executable(const std::filesystem::path& executable);

}  // namespace velora_crm_lib::updater
