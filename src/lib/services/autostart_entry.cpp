/*
 * Turns start at login on and off by writing or removing a desktop entry in the user's autostart
 * folder. The presence of that file is the whole state: nothing is cached, and autostart_enabled
 * does not look at its contents. The entry path passed to the last three functions is meant to be
 * the one autostart_entry_path yields.
 */
#include "lib/services/autostart_entry.h"

#include <system_error>

#include "common/atomic_file.h"
#include "common/os_error.h"

namespace velora_crm_lib::services {
namespace {

namespace fs = std::filesystem;

// Exec value: the whole path in double quotes with ", `, $ and \ escaped, "%" doubled; then the file's own
// string escaping doubles every backslash once more.
std::string quoted_exec(const std::string& executable) {
  // First layer: /opt/a$b becomes "/opt/a\$b", and a percent sign is doubled so it is not read as
  // a field code.
  std::string quoted = "\"";
  for (char c : executable) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
    if (c == '%') quoted.push_back('%');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  // Second layer: the example becomes "/opt/a\\$b", and one backslash in the path ends up as four.
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace

result<fs::path> autostart_entry_path(const env_lookup& env) {
  fs::path config;
  // An empty or relative XDG_CONFIG_HOME is passed over as if unset, and HOME is tried next.
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    config = *xdg;
  } else if (auto home = env("HOME"); home && !home->empty()) {
    config = fs::path(*home) / ".config";
  } else {
    return make_error("start at login: neither XDG_CONFIG_HOME nor HOME is set");
  }
  return config / "autostart" / (std::string(app_identifier) + ".desktop");
}

std::string autostart_entry_text(const std::string& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Velora CRM\n"
         "Exec=" +
         quoted_exec(executable) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

status enable_autostart(const fs::path& entry, const std::string& executable) {
  // A line break would end the Exec line early and turn the rest of the path into a line of its
  // own.
  if (executable.find_first_of("\n\r") != std::string::npos) {
    return make_error("start at login: the executable's path holds a line break");
  }
  std::error_code ec;
  fs::create_directories(entry.parent_path(), ec);
  if (ec)
    return make_error("start at login: " +
                      os_error_text("cannot make", entry.parent_path().string(), ec.value()));
  auto written = files::write_file_atomically(entry, autostart_entry_text(executable));
  if (!written) return make_error("cannot write " + entry.string() + ": " + written.error());
  return ok_status();
}

status disable_autostart(const fs::path& entry) {
  std::error_code ec;
  // Removing a file that is not there sets no error, so disabling twice succeeds.
  fs::remove(entry, ec);
  if (ec) return make_error("start at login: " + os_error_text("cannot remove", entry.string(), ec.value()));
  return ok_status();
}

bool autostart_enabled(const fs::path& entry) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable entry count as disabled instead of
  // throwing.
  return fs::is_regular_file(entry, ec);
}

}  // namespace velora_crm_lib::services
