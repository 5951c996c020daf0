#pragma once
// The operating system's texts for errno values, one way for the whole program: the untranslated ones, whatever
// the desktop's language, since callers (the page among them) recognise some of them.

#include <string>
#include <string_view>

namespace velora_crm_lib {

// The system's text for an errno value, e.g. "No such file or directory".
std::string os_error_text(int error_number);

// "<what> <subject>: <the system's text>", e.g. "cannot list /tmp/x: Permission denied".
std::string os_error_text(std::string_view what, std::string_view subject, int error_number);

}  // namespace velora_crm_lib
