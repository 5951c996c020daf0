/*
 * Replaces the running process image with the given executable while keeping the original command
 * line. The arguments are read back from /proc, split at their NUL terminators and passed to
 * execv.
 */
#include "lib/updater/restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velora_crm_lib::updater {

status exec_executable(const std::filesystem::path& executable) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  // Each argument ends with a NUL, so "app\0\0x\0" gives "app", "" and "x"; empty arguments keep
  // their place.
  for (size_t start = 0; start < cmdline.size();) {
    size_t end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    args.push_back(cmdline.substr(start, end - start));
    start = end + 1;
  }
  // An unreadable command line still leaves the new program an argv[0].
  if (args.empty()) args.push_back(executable.string());
  // Pointers are taken only once args is complete, since growing it could move the strings they
  // point into.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  return make_error(std::string("cannot restart: ") + std::strerror(errno));
}

}  // namespace velora_crm_lib::updater
