#pragma once
// Fatal start-up failures: one report block on standard error, then exit status 101.

#include <source_location>
#include <string>
#include <string_view>

namespace velora_crm_lib {

inline constexpr int fatal_exit_status = 101;

// The name reports give the calling thread ("main" unless the thread set its own).
void set_report_thread_name(std::string name);
const std::string& report_thread_name();

// Writes "thread '<name>' failed at <file>:<line>:" and the message to standard error.
void write_fatal_report(std::string_view message,
                        std::source_location where = std::source_location::current());

// For a failure the user meets outside any fault of the program (no display to show the window on): the
// message alone, as one line, then status 101.
[[noreturn]] void fatal_line(std::string_view message);

// Writes the report and ends the process with status 101 at once.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace velora_crm_lib
