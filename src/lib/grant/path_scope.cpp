/*
 * Turns a requested path into an absolute one and decides whether the grant's patterns let a
 * command use it. A request is split into plain parts, the folder above its last part is resolved
 * through links, and the result is matched as text, deny patterns before allow patterns.
 * path_allowed resolves nothing itself, so it needs a path from resolve_request_path and a folder
 * from canonical_app_data; otherwise a link could make pattern and path disagree. The picked paths
 * are shared state behind a mutex.
 */
#include "lib/grant/path_scope.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "lib/grant/glob.h"

namespace velora_crm_lib::grant {
namespace {

namespace fs = std::filesystem;

struct free_deleter {
  void operator()(char* p) const { std::free(p); }  // NOLINT: realpath hands out malloc'd memory
};

std::optional<fs::path> real_path(const fs::path& p) {
  std::unique_ptr<char, free_deleter> out(::realpath(p.c_str(), nullptr));
  if (!out) return std::nullopt;
  return fs::path(out.get());
}

// lstat does not follow the entry, so a dangling link still counts as existing; canonical_prefix
// relies on this to tell it from a missing name.
bool exists_as_entry(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

std::string expand_pattern(const std::string& pattern, const fs::path& app_data) {
  constexpr std::string_view token = "$APPDATA";
  if (pattern.compare(0, token.size(), token) != 0) return pattern;
  return glob_escape(app_data.string()) + pattern.substr(token.size());
}

// A missing flag, or a value that is not a boolean such as 1 or "true", counts as unmarked.
bool marked(const nlohmann::json& entry, const char* flag) {
  auto it = entry.find(flag);
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

bool allows_use(const nlohmann::json& entry, path_use use) {
  switch (use) {
    case path_use::any: return true;
    case path_use::append: return marked(entry, "append");
    case path_use::set_aside: return marked(entry, "setAside");
  }
  return false;
}

// A deny entry refuses every use; an allow entry allows an append or a set-aside only when it is marked for one.
bool any_path_pattern(const scope_set* set, bool deny, const fs::path& app_data, const std::string& path,
                      path_use use) {
  if (set == nullptr) return false;
  for (const auto& entry : deny ? set->deny : set->allow) {
    if (!deny && !allows_use(entry, use)) continue;
    auto it = entry.find("path");
    if (it == entry.end() || !it->is_string()) continue;
    if (glob_match_path(expand_pattern(it->get<std::string>(), app_data), path)) return true;
  }
  return false;
}

// The plain components of a requested path joined to `base`, or the refusal.
result<std::vector<std::string>> plain_parts(const fs::path& base, const std::string& requested) {
  if (requested.empty()) return make_error("invalid path: the path is empty");
  // C calls such as realpath stop at a NUL, so they would look at a shorter path than the one
  // matched.
  if (requested.find('\0') != std::string::npos)
    return make_error("invalid path: the path contains a NUL character");
  fs::path joined = fs::path(requested).is_absolute() ? fs::path(requested) : base / requested;
  if (!joined.is_absolute())
    return make_error("invalid path: " + requested + " is not below an absolute folder");
  std::vector<std::string> parts;
  for (const auto& part : joined) {
    const std::string text = part.string();
    // Iterating a path yields "/" for the root and an empty part for a trailing slash, so /a/./b/
    // leaves a and b.
    if (text.empty() || text == "/" || text == ".") continue;
    if (text == "..") return make_error("forbidden path: " + requested + " (\"..\" is not allowed)");
    parts.push_back(text);
  }
  return parts;
}

// The canonical form of the longest existing leading run of the first `count` parts, with the rest of those
// parts (which do not exist yet) kept as given.
result<fs::path> canonical_prefix(const std::vector<std::string>& parts, size_t count,
                                  const std::string& requested) {
  fs::path resolved = "/";
  size_t i = 0;
  // With /a/l linking to /srv/d, the parts a, l, x give /a, then /srv/d, then /srv/d/x: each step
  // starts from the canonical result before it.
  for (; i < count; ++i) {
    fs::path next = resolved / parts[i];
    auto real = real_path(next);
    if (!real) {
      if (exists_as_entry(next)) {
        return make_error("forbidden path: " + requested + " (a link on the way leads nowhere)");
      }
      break;
    }
    resolved = *real;
  }
  for (; i < count; ++i) resolved /= parts[i];
  return resolved;
}

}  // namespace

result<fs::path> resolve_request_path(const fs::path& base, const std::string& requested) {
  auto parts = plain_parts(base, requested);
  if (!parts) return make_error(parts.error());
  const auto& names = parts.value();
  // Without this return, size() - 1 below would wrap around and back() would read an empty vector.
  if (names.empty()) return fs::path("/");
  auto folder = canonical_prefix(names, names.size() - 1, requested);
  if (!folder) return folder;
  return folder.value() / names.back();
}

result<fs::path> canonical_app_data(const fs::path& app_data) {
  if (!app_data.is_absolute()) return make_error("the application-data folder is not an absolute path");
  auto parts = plain_parts("/", app_data.string());
  if (!parts) return make_error(parts.error());
  // The count takes in the last part too, so a link at the folder itself is followed, unlike in
  // resolve_request_path.
  return canonical_prefix(parts.value(), parts.value().size(), app_data.string());
}

void picked_paths::add(const fs::path& resolved) {
  std::lock_guard lock(mutex_);
  paths_.insert(resolved);
}

// Lookup is by path equality, so a pick is found only when it was added in the same resolved form.
bool picked_paths::contains(const fs::path& resolved) const {
  std::lock_guard lock(mutex_);
  return paths_.count(resolved) > 0;
}

bool path_allowed(const granted_scopes& scopes, const fs::path& app_data, const picked_paths& picked,
                  const fs::path& resolved, path_use use) {
  const std::string path = resolved.string();
  // Both deny lists are read before any allow, so a global deny also beats a command's allow and a
  // picked path.
  if (any_path_pattern(scopes.command, true, app_data, path, use) ||
      any_path_pattern(scopes.global, true, app_data, path, use)) {
    return false;
  }
  return any_path_pattern(scopes.command, false, app_data, path, use) ||
         any_path_pattern(scopes.global, false, app_data, path, use) ||
         (use == path_use::any && picked.contains(resolved));
}

}  // namespace velora_crm_lib::grant
