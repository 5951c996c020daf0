#pragma once
// Replaces a file in one step, so a reader (or the next start) sees either the old or the new file, never a
// mix.

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/result.h"

namespace velora_crm_lib::updater {

// Writes the bytes to a temporary file in the target's folder, gives it the target's mode and renames it over
// the target. On failure the target is untouched and the temporary file is gone.
status replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace velora_crm_lib::updater
