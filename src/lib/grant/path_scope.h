#pragma once
// The path rules of the file service: how a path the page sends becomes the absolute path that is checked
// against the grant, and the check itself.

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "common/result.h"
#include "lib/grant/command_grant.h"

namespace velora_crm_lib::grant {

// Turns a requested path into its plain absolute form: a relative path is joined to `base`, "." parts and a
// trailing "/" are dropped and the longest existing part is made canonical (links followed). Refused: an
// empty path, a NUL, any ".." component, and a link on the way that leads nowhere.
result<std::filesystem::path> resolve_request_path(const std::filesystem::path& base,
                                                   const std::string& requested);

// The application-data folder as patterns see it: plain and canonical, so "$APPDATA/…" patterns and resolved
// paths agree even when the folder is reached through a link.
result<std::filesystem::path> canonical_app_data(const std::filesystem::path& app_data);

// Paths the user picked in a save dialog during this run; they may be used by the file service until exit.
class picked_paths {
 public:
  void add(const std::filesystem::path& resolved);
  bool contains(const std::filesystem::path& resolved) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> paths_;
};

// The decision for one resolved path: a deny pattern of either set refuses it; an allow pattern of either
// set, or a dialog-picked path, allows it; everything else is refused. "$APPDATA" at the start of a pattern
// stands for `app_data` (canonical), with its own glob characters escaped.
bool path_allowed(const granted_scopes& scopes, const std::filesystem::path& app_data,
                  const picked_paths& picked, const std::filesystem::path& resolved);

}  // namespace velora_crm_lib::grant
