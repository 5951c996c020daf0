#pragma once
// The desktop shell travels inside the executable as a shared object and is loaded only for the desktop, so
// the tool server starts without the toolkit and web engine libraries the shell needs.

#include <span>
#include <string>

#include "common/result.h"

namespace velora_crm_lib {

// The entry every desktop module exports: runs the desktop application, returns the exit status.
inline constexpr const char* desktop_entry_symbol = "velora_desktop_main";
using desktop_entry = int (*)(int automation);

// Loads a shared object held in memory and looks up its desktop entry. The image is handed to the dynamic
// loader through an anonymous memory file, or a private temporary file where the system refuses to run code
// from memory files. The error names what failed.
result<desktop_entry> load_desktop_module(std::span<const unsigned char> image);

// Loads the module and runs the desktop; a module that cannot be loaded is a fatal start-up failure.
int run_desktop_module(std::span<const unsigned char> image, bool automation);

}  // namespace velora_crm_lib
