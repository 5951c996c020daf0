#pragma once
// Runs a program with an argument vector (never through a shell), standard input from /dev/null, standard
// output and error captured together, and a time limit after which the program and its process group are
// ended.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace velora_crm_lib::mcp {

struct child_request {
  std::filesystem::path program;
  std::vector<std::string> args;  // without the program itself
  std::filesystem::path working_dir;
  std::vector<std::string> environment;  // NAME=value entries
  std::chrono::milliseconds time_limit{120'000};
};

struct child_outcome {
  int start_error = 0;  // errno value when the program could not be started
  bool timed_out = false;
  bool exited = false;  // ended by exit() rather than a signal
  int exit_code = 0;
  std::string error_output;  // standard error, up to a cap
};

child_outcome run_child(const child_request& request);

// The process environment with the given entries set (replaced or added).
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides);

}  // namespace velora_crm_lib::mcp
