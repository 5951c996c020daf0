#include "lib/services/fs_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/os_error.h"
#include "common/unique_fd.h"

namespace velora_crm_lib::services {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string os_error(const char* what, const fs::path& path) {
  return os_error_text(what, path.string(), errno);
}

// The resolved, allowed absolute path for argument `key`, or the refusal.
result<fs::path> allowed_path(const fs_environment& env, const bridge::command_call& call, const char* key) {
  auto requested = bridge::string_arg(call, key);
  if (!requested) return make_error(requested.error());
  auto base = grant::canonical_app_data(env.app_data);
  if (!base) return make_error(base.error());
  auto resolved = grant::resolve_request_path(base.value(), requested.value());
  if (!resolved) return make_error(resolved.error());
  if (!grant::path_allowed(call.scopes, base.value(), *env.picked, resolved.value())) {
    return make_error("forbidden path: " + requested.value());
  }
  return resolved;
}

std::int64_t millis(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bridge::reply_value read_dir(const fs::path& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return make_error(os_error("cannot list", path));
  std::unique_ptr<DIR, int (*)(DIR*)> owned(dir, ::closedir);
  std::vector<json> entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    entries.push_back(json{{"name", name},
                           {"isFile", S_ISREG(st.st_mode)},
                           {"isDirectory", S_ISDIR(st.st_mode)},
                           {"isSymlink", S_ISLNK(st.st_mode)}});
  }
  std::sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
    return a["name"].get<std::string>() < b["name"].get<std::string>();
  });
  return json(std::move(entries));
}

bridge::reply_value stat_path(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return make_error(os_error("cannot read the status of", path));
  return json{{"isFile", S_ISREG(st.st_mode)},
              {"isDirectory", S_ISDIR(st.st_mode)},
              {"isSymlink", false},
              {"size", static_cast<std::uint64_t>(st.st_size)},
              {"mtime", millis(st.st_mtim)},
              {"atime", millis(st.st_atim)}};
}

bridge::reply_value remove_path(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return make_error(os_error("cannot remove", path));
  const int rc = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (rc != 0) return make_error(os_error("cannot remove", path));
  return json(nullptr);
}

bridge::reply_value make_dir(const fs::path& path, bool recursive) {
  std::error_code ec;
  if (recursive) {
    fs::create_directories(path, ec);
    if (!ec && fs::is_directory(path, ec)) return json(nullptr);
    return make_error(ec ? os_error_text("cannot make the folder", path.string(), ec.value())
                         : "cannot make the folder " + path.string() + ": a file is in the way");
  }
  if (::mkdir(path.c_str(), 0777) != 0) return make_error(os_error("cannot make the folder", path));
  return json(nullptr);
}

bridge::reply_value read_text(const fs::path& path) {
  // The resolved path holds no links, so refusing to follow one closes the gap between check and open.
  unique_fd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return make_error(os_error("cannot read", path));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return make_error("cannot read " + path.string() + ": not a file");
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error(os_error("cannot read", path));
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return json(std::string(valid));
}

// Each command: resolve and check its paths, then act.
using path_action = bridge::reply_value (*)(const fs::path&);

void add_single_path(bridge::command_router& router, const std::shared_ptr<fs_environment>& env,
                     const char* name, path_action action) {
  router.add_service("fs", name, [env, action](bridge::command_call call) {
    auto path = allowed_path(*env, call, "path");
    call.reply.send(path ? action(path.value()) : bridge::reply_value(make_error(path.error())));
  });
}

}  // namespace

void register_fs_service(bridge::command_router& router, fs_environment environment) {
  auto env = std::make_shared<fs_environment>(std::move(environment));
  add_single_path(router, env, "read_dir", read_dir);
  add_single_path(router, env, "stat", stat_path);
  add_single_path(router, env, "remove", remove_path);
  add_single_path(router, env, "read_text_file", read_text);

  router.add_service("fs", "mkdir", [env](bridge::command_call call) {
    auto recursive = bridge::optional_bool_arg(call, "recursive");
    if (!recursive) return call.reply.send(make_error(recursive.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    call.reply.send(make_dir(path.value(), recursive.value().value_or(false)));
  });

  router.add_service("fs", "rename", [env](bridge::command_call call) {
    auto from = allowed_path(*env, call, "oldPath");
    if (!from) return call.reply.send(make_error(from.error()));
    auto to = allowed_path(*env, call, "newPath");
    if (!to) return call.reply.send(make_error(to.error()));
    if (::rename(from.value().c_str(), to.value().c_str()) != 0) {
      return call.reply.send(make_error(os_error("cannot rename", from.value())));
    }
    call.reply.send(json(nullptr));
  });

  router.add_service("fs", "write_text_file", [env](bridge::command_call call) {
    auto contents = bridge::string_arg(call, "data");
    if (!contents) return call.reply.send(make_error(contents.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    files::atomic_write_options options;
    options.seam = &env->writes;
    auto written = files::write_file_atomically(path.value(), contents.value(), options);
    call.reply.send(written ? bridge::reply_value(json(nullptr))
                            : bridge::reply_value(make_error("cannot write " + path.value().string() + ": " +
                                                             written.error())));
  });
}

}  // namespace velora_crm_lib::services
