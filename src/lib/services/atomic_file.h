#pragma once
// Whole-file writes that readers never see half done: a temporary file in the same folder, then a rename.

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::services {

// Replaces (or creates) `target` with `contents`. An existing file keeps its permission bits; a new one gets
// the usual 0666 less the umask. Two writes to one file end with one of the two texts, whole.
status write_file_atomically(const std::filesystem::path& target, std::string_view contents);

}  // namespace velora_crm_lib::services
