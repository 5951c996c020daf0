/*
 * Writes failure text to standard error and, in the two fatal functions, ends the process without
 * normal clean-up. The thread name in a report is thread-local, so each thread labels its own
 * failures and needs no lock.
 */
#include "lib/platform/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace velora_crm_lib {

namespace {
thread_local std::string thread_name = "main";
}

void set_report_thread_name(std::string name) { thread_name = std::move(name); }
const std::string& report_thread_name() { return thread_name; }

void write_fatal_report(std::string_view message, std::source_location where) {
  // A string_view need not end in a NUL, so the length is passed as the precision.
  std::fprintf(stderr, "thread '%s' failed at %s:%u:\n%.*s\n", thread_name.c_str(), where.file_name(),
               static_cast<unsigned>(where.line()), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void fatal_line(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  // _Exit need not flush open streams, so the text is pushed out first.
  std::fflush(stderr);
  std::_Exit(fatal_exit_status);
}

void fatal(std::string_view message, std::source_location where) {
  write_fatal_report(message, where);
  // Nothing of the failed start may survive: no clean-up handlers that could touch half-built state.
  std::_Exit(fatal_exit_status);
}

}  // namespace velora_crm_lib
