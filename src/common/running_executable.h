#pragma once
// The path of the running executable, for the desktop shell and the tool server alike.

#include <string>

#include "common/result.h"

namespace velora_crm_lib {

// The path as the system reports it (no link resolved, nothing made canonical), invalid UTF-8 replaced by
// U+FFFD; or the system's error text.
result<std::string> running_executable();

}  // namespace velora_crm_lib
