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
// trailing "/" are dropped, and the longest existing part of the folder it names is made canonical (links
// followed). The last component, the entry's own name, is kept as given and never followed: what stands there is
// the file service's to look at, through the folder. Refused: an empty path, a NUL, any ".." component, and a
// link on the way that leads nowhere.
result<std::filesystem::path> resolve_request_path(const std::filesystem::path& base,
                                                   const std::string& requested);

// The application-data folder as patterns see it: plain and canonical to its last component, so "$APPDATA/…"
// patterns and resolved paths agree even when the folder itself is reached through a link.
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

// How the command touches the path. Adding to a file's end is narrower than the rest: the app appends to a few
// files of its own, and an allow entry lets a path be appended to only when it says so with "append": true.
// Moving something that is not a plain file out of the way is narrower still: only to a name whose entry says
// "setAside": true.
enum class path_use { any, append, set_aside };

// The decision for one resolved path: a deny pattern of either set refuses it; an allow pattern of either
// set (for an append or a set-aside, one marked so), or a dialog-picked path (for any other use), allows it;
// everything else is refused. "$APPDATA" at the start of a pattern stands for `app_data` (canonical), with its
// own glob characters escaped.
bool path_allowed(const granted_scopes& scopes, const std::filesystem::path& app_data,
                  const picked_paths& picked, const std::filesystem::path& resolved,
                  path_use use = path_use::any);

}  // namespace velora_crm_lib::grant
