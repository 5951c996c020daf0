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

// Whether `path` is `folder` or below it; both are absolute and plain (no "." or ".." parts).
bool lies_within(const fs::path& path, const fs::path& folder) {
  auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return in_folder == folder.end() || (in_folder->empty() && std::next(in_folder) == folder.end());
}

// A checked path and how errors name it: relative to the data folder, whose place on the disk is none of the
// page's business; a file elsewhere (one the user picked) by the path the user chose.
struct file_target {
  fs::path path;
  std::string name;
  bool in_app_data = false;
};

std::string os_error(const char* what, const file_target& file) {
  return os_error_text(what, file.name, errno);
}

// The resolved, allowed path for argument `key`, or the refusal.
result<file_target> allowed_path(const fs_environment& env, const bridge::command_call& call, const char* key,
                                 grant::path_use use = grant::path_use::any) {
  auto requested = bridge::string_arg(call, key);
  if (!requested) return make_error(requested.error());
  auto base = grant::canonical_app_data(env.app_data);
  if (!base) return make_error(base.error());
  auto resolved = grant::resolve_request_path(base.value(), requested.value());
  if (!resolved) return make_error(resolved.error());
  if (!grant::path_allowed(call.scopes, base.value(), *env.picked, resolved.value(), use)) {
    return make_error("forbidden path: " + requested.value());
  }
  file_target file{std::move(resolved).value(), {}, false};
  file.in_app_data = lies_within(file.path, base.value());
  file.name = file.in_app_data ? file.path.lexically_relative(base.value()).string() : file.path.string();
  return file;
}

std::int64_t millis(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bridge::reply_value read_dir(const file_target& file) {
  DIR* dir = ::opendir(file.path.c_str());
  if (dir == nullptr) return make_error(os_error("cannot list", file));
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

bridge::reply_value stat_path(const file_target& file) {
  struct stat st {};
  if (::stat(file.path.c_str(), &st) != 0) return make_error(os_error("cannot read the status of", file));
  return json{{"isFile", S_ISREG(st.st_mode)},
              {"isDirectory", S_ISDIR(st.st_mode)},
              {"isSymlink", false},
              {"size", static_cast<std::uint64_t>(st.st_size)},
              {"mtime", millis(st.st_mtim)},
              {"atime", millis(st.st_atim)}};
}

bridge::reply_value remove_path(const file_target& file) {
  struct stat st {};
  if (::lstat(file.path.c_str(), &st) != 0) return make_error(os_error("cannot remove", file));
  const int rc = S_ISDIR(st.st_mode) ? ::rmdir(file.path.c_str()) : ::unlink(file.path.c_str());
  if (rc != 0) return make_error(os_error("cannot remove", file));
  return json(nullptr);
}

// Every folder the page makes lies in the application-data folder (the grant allows no other), and holds
// the user's records: only the user may enter it.
bridge::reply_value make_dir(const file_target& folder, bool recursive) {
  auto made = files::make_private_dir(folder.path, recursive);
  if (!made) return make_error("cannot make the folder " + folder.name + ": " + made.error());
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

bridge::reply_value read_text(const file_target& file, std::uint64_t limit) {
  // The resolved path holds no links, so refusing to follow one closes the gap between check and open. Not
  // blocking in open() keeps a FIFO or a device from holding the thread until someone writes to it; only a
  // regular file is read, and for one the flag changes nothing.
  unique_fd fd(::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return make_error(os_error("cannot read", file));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return make_error("cannot read " + file.name + ": not a file");
  }
  const std::string too_large = "cannot read " + file.name + ": larger than " + std::to_string(limit) + " bytes";
  if (static_cast<std::uint64_t>(st.st_size) > limit) return make_error(too_large);
  // A file that grows after the status was read is read no further than one byte past the limit.
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::uint64_t room = limit + 1 - text.size();
    const ssize_t n = ::read(fd.get(), buffer, static_cast<size_t>(std::min<std::uint64_t>(sizeof buffer, room)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error(os_error("cannot read", file));
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > limit) return make_error(too_large);
  }
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return json(std::string(valid));
}

// A file of the data folder with a second name may be reached from outside it: the app's writes never go
// through one.
constexpr const char* other_links = ": the file has another name (a hard link)";

bridge::reply_value write_text(const fs_environment& env, const file_target& file, std::string_view text) {
  struct stat st {};
  if (file.in_app_data && ::lstat(file.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
    return make_error("cannot write " + file.name + other_links);
  }
  files::atomic_write_options options;
  options.seam = &env.writes;
  // Only the user may read what the app writes: new files are 0600. In the application-data folder an older
  // file with wider rights is tightened too; a file elsewhere the user picked keeps the rights it has.
  options.new_file_mode = 0600;
  options.replace_mode = file.in_app_data;
  auto written = files::write_file_atomically(file.path, text, options);
  if (!written) return make_error("cannot write " + file.name + ": " + written.error());
  return json(nullptr);
}

// Adds the text at the end of the file (made if missing), flushed to the disk before the answer: a text sent in
// parts is appended to a file of its own, which is then renamed over its target. A link is never followed, a
// file with a second name never written, the file is the user's alone (0600) afterwards, and it never grows
// past what one read may take.
bridge::reply_value append_text(const fs_environment& env, const file_target& file, std::string_view text) {
  // Not blocking in open() keeps a FIFO without a reader from holding the thread; it is refused below.
  unique_fd fd(::open(file.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd) return make_error(os_error("cannot write", file));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return make_error("cannot write " + file.name + ": not a file");
  }
  if (st.st_nlink > 1) return make_error("cannot write " + file.name + other_links);
  if (static_cast<std::uint64_t>(st.st_size) + text.size() > largest_read) {
    return make_error("cannot write " + file.name + ": it would grow larger than " + std::to_string(largest_read) +
                      " bytes");
  }
  if (::fchmod(fd.get(), 0600) != 0) return make_error(os_error("cannot write", file));
  while (!text.empty()) {
    const ssize_t n = env.writes.write(fd.get(), text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return make_error(os_error("cannot write", file));
    text.remove_prefix(static_cast<size_t>(n));
  }
  if (env.writes.sync(fd.get()) != 0 || fd.close() != 0) return make_error(os_error("cannot write", file));
  return json(nullptr);
}

// Each command: resolve and check its paths, then act.
using path_action = bridge::reply_value (*)(const file_target&);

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
    if (::rename(from.value().path.c_str(), to.value().path.c_str()) != 0) {
      return call.reply.send(make_error(os_error("cannot rename", from.value())));
    }
    call.reply.send(json(nullptr));
  });

  router.add_service("fs", "write_text_file", [env, content](bridge::command_call call) {
    auto contents = bridge::string_arg(call, "data");
    if (!contents) return call.reply.send(make_error(contents.error()));
    auto append_arg = bridge::optional_bool_arg(call, "append");
    if (!append_arg) return call.reply.send(make_error(append_arg.error()));
    const bool append = append_arg.value().value_or(false);
    auto path = allowed_path(*env, call, "path", append ? grant::path_use::append : grant::path_use::any);
    if (!path) return call.reply.send(make_error(path.error()));
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    content->post([env, path = std::move(path).value(), text = std::move(contents).value(), reply, append] {
      reply->send_from_worker(append ? append_text(*env, path, text) : write_text(*env, path, text));
    });
  });
}

}  // namespace velora_crm_lib::services
