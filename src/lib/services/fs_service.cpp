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
#include "common/file_io.h"
#include "common/os_error.h"
#include "common/unique_fd.h"
#include "lib/platform/serial_worker.h"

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

// Whether `path` is `folder` or below it; both are absolute and plain (no "." or ".." parts).
bool lies_within(const fs::path& path, const fs::path& folder) {
  auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return in_folder == folder.end() || (in_folder->empty() && std::next(in_folder) == folder.end());
}

// Every folder the page makes lies in the application-data folder (the grant allows no other), and holds
// the user's records: only the user may enter it.
bridge::reply_value make_dir(const fs::path& path, bool recursive) {
  auto made = files::make_private_dir(path, recursive);
  if (!made) return make_error("cannot make the folder " + path.string() + ": " + made.error());
  return json(nullptr);
}

// What one read may take at most, and the bound of the limit a call may give.
constexpr std::uint64_t largest_read = std::uint64_t{1} << 30;

// The optional `limit` argument: a whole number of bytes from 0 to largest_read; absent, largest_read.
result<std::uint64_t> read_limit(const bridge::command_call& call) {
  if (!call.args.is_object()) return largest_read;
  const auto found = call.args.find("limit");
  if (found == call.args.end() || found->is_null()) return largest_read;
  // A parsed text gives a whole number as unsigned when it is not negative; a built value may hold it signed.
  if (found->is_number_integer() && found->get<std::int64_t>() >= 0 &&
      found->get<std::uint64_t>() <= largest_read) {
    return found->get<std::uint64_t>();
  }
  return bridge::argument_error(call, "limit",
                                "expected a whole number of bytes from 0 to " + std::to_string(largest_read));
}

bridge::reply_value read_text(const fs::path& path, std::uint64_t limit) {
  // The resolved path holds no links, so refusing to follow one closes the gap between check and open. Not
  // blocking in open() keeps a FIFO or a device from holding the thread until someone writes to it; only a
  // regular file is read, and for one the flag changes nothing.
  unique_fd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return make_error(os_error("cannot read", path));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return make_error("cannot read " + path.string() + ": not a file");
  }
  const std::string too_large = "cannot read " + path.string() + ": larger than " + std::to_string(limit) + " bytes";
  if (static_cast<std::uint64_t>(st.st_size) > limit) return make_error(too_large);
  // A file that grows after the status was read is read no further than one byte past the limit.
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::uint64_t room = limit + 1 - text.size();
    const ssize_t n = ::read(file.get(), buffer, static_cast<size_t>(std::min<std::uint64_t>(sizeof buffer, room)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error(os_error("cannot read", path));
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > limit) return make_error(too_large);
  }
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return json(std::string(valid));
}

bridge::reply_value write_text(const fs_environment& env, const fs::path& path, std::string_view text) {
  files::atomic_write_options options;
  options.seam = &env.writes;
  // Only the user may read what the app writes: new files are 0600. In the application-data folder an older
  // file with wider rights is tightened too; a file elsewhere the user picked keeps the rights it has.
  options.new_file_mode = 0600;
  auto base = grant::canonical_app_data(env.app_data);
  options.replace_mode = base && lies_within(path, base.value());
  auto written = files::write_file_atomically(path, text, options);
  if (!written) return make_error("cannot write " + path.string() + ": " + written.error());
  return json(nullptr);
}

// Adds the text at the end of the file (a new file is 0600), flushed to the disk before the answer: a text sent
// in parts is appended to a file of its own, which is then renamed over its target. A link is never followed.
bridge::reply_value append_text(const fs_environment& env, const fs::path& path, std::string_view text) {
  unique_fd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return make_error(os_error("cannot write", path));
  while (!text.empty()) {
    const ssize_t n = env.writes.write(file.get(), text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return make_error(os_error("cannot write", path));
    text.remove_prefix(static_cast<size_t>(n));
  }
  if (env.writes.sync(file.get()) != 0 || file.close() != 0) return make_error(os_error("cannot write", path));
  return json(nullptr);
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

  // Reading or writing a whole file (a large backup, a slow disk, the flush) must not hold the window: the
  // two run on one worker thread, in the order they came, and reply from the main loop. The paths are checked
  // here first, so the worker only acts.
  auto content = std::make_shared<serial_worker>();
  router.add_service("fs", "read_text_file", [env, content](bridge::command_call call) {
    auto limit = read_limit(call);
    if (!limit) return call.reply.send(make_error(limit.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    content->post([path = std::move(path).value(), limit = limit.value(), reply] {
      reply->send_from_worker(read_text(path, limit));
    });
  });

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

  router.add_service("fs", "write_text_file", [env, content](bridge::command_call call) {
    auto contents = bridge::string_arg(call, "data");
    if (!contents) return call.reply.send(make_error(contents.error()));
    auto append = bridge::optional_bool_arg(call, "append");
    if (!append) return call.reply.send(make_error(append.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    content->post([env, path = std::move(path).value(), text = std::move(contents).value(), reply,
                   append = append.value().value_or(false)] {
      reply->send_from_worker(append ? append_text(*env, path, text) : write_text(*env, path, text));
    });
  });
}

}  // namespace velora_crm_lib::services
