#include "lib/services/fs_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_io.h"
#include "common/os_error.h"
#include "common/records_text.h"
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

// What stands at a name: the app reads and writes plain files only; a link, FIFO, folder, socket or device in a
// file's place is refused by this text (the page tells it apart to move the entry out of the way).
error_text not_plain(const file_target& file) { return make_error("not a plain file: " + file.name); }
error_text not_a_folder(const file_target& file) { return make_error("not a folder: " + file.name); }

std::string leaf_of(const file_target& file) { return file.path.filename().string(); }

// The folder that holds the target, opened by its resolved (canonical) path: every look and change after this
// goes through it by the entry's own name, so nothing at that name is ever followed.
result<unique_fd> open_holder(const file_target& file, const char* what) {
  unique_fd fd(::open(file.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return make_error(os_error(what, file));
  return fd;
}

enum class entry_kind { missing, plain, other };
struct entry_status {
  entry_kind kind = entry_kind::missing;
  struct stat st {};
};

result<entry_status> look_at(int folder, const file_target& file, const char* what) {
  entry_status entry;
  if (::fstatat(folder, leaf_of(file).c_str(), &entry.st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return entry;
    return make_error(os_error(what, file));
  }
  entry.kind = S_ISREG(entry.st.st_mode) ? entry_kind::plain : entry_kind::other;
  return entry;
}

// The same, where only a plain file may stand: a missing one is the system's "No such file or directory".
result<entry_status> plain_file_at(int folder, const file_target& file, const char* what) {
  auto entry = look_at(folder, file, what);
  if (!entry) return entry;
  if (entry.value().kind == entry_kind::missing) return make_error(os_error_text(what, file.name, ENOENT));
  if (entry.value().kind == entry_kind::other) return not_plain(file);
  return entry;
}

// An open that failed: a link, FIFO or folder put there after the look is still told as one.
error_text open_failure(int folder, const file_target& file, const char* what) {
  const int error_number = errno;
  auto entry = look_at(folder, file, what);
  if (entry && entry.value().kind == entry_kind::other) return not_plain(file);
  return make_error(os_error_text(what, file.name, error_number));
}

bridge::reply_value read_dir(const file_target& file) {
  auto holder = open_holder(file, "cannot list");
  if (!holder) return make_error(holder.error());
  const int fd = ::openat(holder.value().get(), leaf_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return not_a_folder(file);
    return make_error(os_error("cannot list", file));
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return make_error(os_error("cannot list", file));
  }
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

// The entry itself: a link is told as one, never as what it names.
bridge::reply_value stat_path(const file_target& file) {
  auto holder = open_holder(file, "cannot read the status of");
  if (!holder) return make_error(holder.error());
  struct stat st {};
  if (::fstatat(holder.value().get(), leaf_of(file).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return make_error(os_error("cannot read the status of", file));
  return json{{"isFile", S_ISREG(st.st_mode)},
              {"isDirectory", S_ISDIR(st.st_mode)},
              {"isSymlink", S_ISLNK(st.st_mode)},
              {"size", static_cast<std::uint64_t>(st.st_size)},
              {"mtime", millis(st.st_mtim)},
              {"atime", millis(st.st_atim)}};
}

bridge::reply_value remove_path(const file_target& file) {
  auto holder = open_holder(file, "cannot remove");
  if (!holder) return make_error(holder.error());
  auto entry = plain_file_at(holder.value().get(), file, "cannot remove");
  if (!entry) return make_error(entry.error());
  // Whatever was put at the name meanwhile, unlinkat removes that name and nothing it leads to.
  if (::unlinkat(holder.value().get(), leaf_of(file).c_str(), 0) != 0) return make_error(os_error("cannot remove", file));
  return json(nullptr);
}

// Every folder the page makes lies in the application-data folder (the grant allows no other), and holds
// the user's records: only the user may enter it. A link in a folder's place is never taken for it.
bridge::reply_value make_dir(const file_target& folder, bool recursive) {
  if (auto holder = open_holder(folder, "cannot make the folder")) {
    auto entry = look_at(holder.value().get(), folder, "cannot make the folder");
    if (entry && entry.value().kind != entry_kind::missing && !S_ISDIR(entry.value().st.st_mode))
      return not_a_folder(folder);
  }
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

// The bytes of a file, read straight into the buffer that then carries them: a backup file of several megabytes
// is held once here, not in a buffer, a copy made valid and the reply's own copy. One spare byte finds the end
// without growing; a file that grows after the status was read is read no further than one byte past the limit.
// `spare` more bytes of room are kept after the text (a parser's padding).
result<std::string> read_bytes(const file_target& file, std::uint64_t limit, std::size_t spare) {
  auto holder = open_holder(file, "cannot read");
  if (!holder) return make_error(holder.error());
  const int folder = holder.value().get();
  // Looked at before it is opened: opening a device may do something of its own.
  if (auto entry = plain_file_at(folder, file, "cannot read"); !entry) return make_error(entry.error());
  // Not blocking in open() keeps a FIFO put there meanwhile from holding the thread until someone writes to it.
  unique_fd fd(::openat(folder, leaf_of(file).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return open_failure(folder, file, "cannot read");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return make_error(os_error("cannot read", file));
  if (!S_ISREG(st.st_mode)) return not_plain(file);
  const std::string too_large = "cannot read " + file.name + ": larger than " + std::to_string(limit) + " bytes";
  if (static_cast<std::uint64_t>(st.st_size) > limit) return make_error(too_large);
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size) + 1 + spare);
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t length = 0;
  for (;;) {
    if (length == text.size()) {
      if (length > limit) return make_error(too_large);
      text.resize(static_cast<size_t>(std::min<std::uint64_t>(std::uint64_t{text.size()} * 2, limit + 1)));
      text.reserve(text.size() + spare);
    }
    const ssize_t n = ::read(fd.get(), text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error(os_error("cannot read", file));
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  if (length > limit) return make_error(too_large);
  text.resize(length);
  return text;
}

bridge::reply_value text_value(std::string text) {
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) return json(std::move(text));
  // Rare: bytes that are not UTF-8 (or a NUL, which ends the text as before).
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return json(std::string(valid));
}

bridge::reply_value read_text(const file_target& file, std::uint64_t limit) {
  auto text = read_bytes(file, limit, 0);
  if (!text) return make_error(text.error());
  return text_value(std::move(text).value());
}

// Records files nest a few levels; one nested deeper than this was not written by the store, and the page never
// parses it as records (its own check of a text stops at the same depth).
constexpr int records_nesting_limit = 64;

// The parts a records file is cut into: about 1 MiB each, so that the engine's copies of one on its way to the
// page's parse (its bytes, their text, the parser's work) stay a few megabytes at any size of the file.
constexpr std::size_t records_part_size = std::size_t{1} << 20;

// A records file as the object it holds, in parts, with its tag, when it is one; any other file as its text.
bridge::reply_value read_records(const file_target& file, std::uint64_t limit) {
  auto text = read_bytes(file, limit, records_text_padding());
  if (!text) return make_error(text.error());
  auto records = records_reply(text.value(), text.value().capacity(), records_nesting_limit, records_part_size);
  if (!records) return text_value(std::move(text).value());
  // The file's own bytes go before the reply is sent: only its escaped copy crosses to the page.
  text.value() = std::string();
  json parts = json::array();
  for (auto& part : records.value().parts) parts.push_back(bridge::json_text_value(std::move(part)));
  json reply = json::object();
  reply["parts"] = std::move(parts);
  reply["tag"] = std::move(records.value().tag);
  return reply;
}

// A file of the data folder with a second name may be reached from outside it: the app's writes never go
// through one.
constexpr const char* other_links = ": the file has another name (a hard link)";

bridge::reply_value write_text(const fs_environment& env, const file_target& file, std::string_view text) {
  files::atomic_write_options options;
  options.seam = &env.writes;
  // Only the user may read what the app writes: new files are 0600. In the application-data folder an older
  // file with wider rights is tightened too; a file elsewhere the user picked keeps the rights it has, and is
  // written where the user's link to it leads.
  options.new_file_mode = 0600;
  if (!file.in_app_data) {
    options.follow_links = true;
    auto written = files::write_file_atomically(file.path, text, options);
    if (!written) return make_error("cannot write " + file.name + ": " + written.error());
    return json(nullptr);
  }
  options.replace_mode = true;
  auto holder = open_holder(file, "cannot write");
  if (!holder) return make_error(holder.error());
  auto entry = look_at(holder.value().get(), file, "cannot write");
  if (!entry) return make_error(entry.error());
  if (entry.value().kind == entry_kind::other) return not_plain(file);
  if (entry.value().kind == entry_kind::plain && entry.value().st.st_nlink > 1)
    return make_error("cannot write " + file.name + other_links);
  auto written = files::write_file_in_folder(holder.value().get(), leaf_of(file), text, options);
  if (!written) return make_error("cannot write " + file.name + ": " + written.error());
  return json(nullptr);
}

// Adds the text at the end of the file (made if missing), flushed to the disk before the answer, and the folder
// too when the file is new, so a line answered "ok" is there after a power loss: a text sent in parts is
// appended to a file of its own, which is then renamed over its target, and the store's journal takes each
// change so. A link is never followed, a file with a second name never written, the file is the user's alone
// (0600) afterwards, and it never grows past what one read may take.
bridge::reply_value append_text(const fs_environment& env, const file_target& file, std::string_view text) {
  auto holder = open_holder(file, "cannot write");
  if (!holder) return make_error(holder.error());
  const int folder = holder.value().get();
  auto entry = look_at(folder, file, "cannot write");
  if (!entry) return make_error(entry.error());
  if (entry.value().kind == entry_kind::other) return not_plain(file);
  // Not blocking in open() keeps a FIFO put there meanwhile from holding the thread; it is refused below.
  constexpr int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string leaf = leaf_of(file);
  unique_fd fd;
  bool created = false;
  for (int attempt = 0; attempt < 2 && !fd; ++attempt) {
    fd = unique_fd(::openat(folder, leaf.c_str(), flags));
    if (fd || errno != ENOENT) break;
    fd = unique_fd(::openat(folder, leaf.c_str(), flags | O_CREAT | O_EXCL, 0600));
    created = static_cast<bool>(fd);
    if (!fd && errno != EEXIST) break;
  }
  if (!fd) return open_failure(folder, file, "cannot write");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return make_error(os_error("cannot write", file));
  if (!S_ISREG(st.st_mode)) return not_plain(file);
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
  if (created && files::sync_folder(env.writes, folder) != 0) return make_error(os_error("cannot write", file));
  return json(nullptr);
}

// Renames a plain file over another (or into a new name), both in folders opened here, and flushes the folders
// so the rename outlasts a power loss. Something other than a plain file at the source moves only to a
// set-aside name that is not taken (`to_set_aside`), as itself: renameat never follows the entry it moves.
bridge::reply_value rename_path(const fs_environment& env, const file_target& from, const file_target& to,
                                bool to_set_aside) {
  constexpr const char* what = "cannot rename";
  auto from_holder = open_holder(from, what);
  if (!from_holder) return make_error(from_holder.error());
  auto to_holder = open_holder(to, what);
  if (!to_holder) return make_error(to_holder.error());
  const int from_folder = from_holder.value().get();
  const int to_folder = to_holder.value().get();
  auto source = look_at(from_folder, from, what);
  if (!source) return make_error(source.error());
  if (source.value().kind == entry_kind::missing) return make_error(os_error_text(what, from.name, ENOENT));
  const std::string from_leaf = leaf_of(from);
  const std::string to_leaf = leaf_of(to);
  if (source.value().kind == entry_kind::other) {
    if (!to_set_aside) return not_plain(from);
    if (::renameat2(from_folder, from_leaf.c_str(), to_folder, to_leaf.c_str(), RENAME_NOREPLACE) != 0) {
      // A file system without the flag: the destination looked at first, which only a race could undo.
      if (errno != EINVAL) return make_error(os_error(what, from));
      auto target = look_at(to_folder, to, what);
      if (!target) return make_error(target.error());
      if (target.value().kind != entry_kind::missing) return make_error(os_error_text(what, from.name, EEXIST));
      if (::renameat(from_folder, from_leaf.c_str(), to_folder, to_leaf.c_str()) != 0)
        return make_error(os_error(what, from));
    }
  } else {
    auto target = look_at(to_folder, to, what);
    if (!target) return make_error(target.error());
    if (target.value().kind == entry_kind::other) return not_plain(to);
    if (env.writes.rename(from_folder, from_leaf.c_str(), to_folder, to_leaf.c_str()) != 0)
      return make_error(os_error(what, from));
  }
  if (files::sync_folder(env.writes, to_folder) != 0) return make_error(os_error(what, from));
  if (from.path.parent_path() != to.path.parent_path() && files::sync_folder(env.writes, from_folder) != 0)
    return make_error(os_error(what, from));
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
    auto records = bridge::optional_bool_arg(call, "records");
    if (!records) return call.reply.send(make_error(records.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    content->post([path = std::move(path).value(), limit = limit.value(), as_records = records.value().value_or(false), reply] {
      reply->send_from_worker(as_records ? read_records(path, limit) : read_text(path, limit));
    });
  });

  router.add_service("fs", "mkdir", [env](bridge::command_call call) {
    auto recursive = bridge::optional_bool_arg(call, "recursive");
    if (!recursive) return call.reply.send(make_error(recursive.error()));
    auto path = allowed_path(*env, call, "path");
    if (!path) return call.reply.send(make_error(path.error()));
    call.reply.send(make_dir(path.value(), recursive.value().value_or(false)));
  });

  // A rename flushes its folder, and the part file's rename must follow the appends before it: on the worker too.
  router.add_service("fs", "rename", [env, content](bridge::command_call call) {
    auto from = allowed_path(*env, call, "oldPath");
    if (!from) return call.reply.send(make_error(from.error()));
    auto to = allowed_path(*env, call, "newPath");
    if (!to) return call.reply.send(make_error(to.error()));
    const bool to_set_aside = allowed_path(*env, call, "newPath", grant::path_use::set_aside).ok();
    auto reply = std::make_shared<bridge::reply_handle>(std::move(call.reply));
    content->post([env, from = std::move(from).value(), to = std::move(to).value(), to_set_aside, reply] {
      reply->send_from_worker(rename_path(*env, from, to, to_set_aside));
    });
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
