// The shell services through the router: file round trips and refusals, whole-file writes, start at login.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>
#include <fstream>
#include <sstream>
#include <thread>

#include "bridge_harness.h"
#include "lib/bridge/reply.h"
#include "common/atomic_file.h"
#include "lib/services/autostart_entry.h"
#include "lib/services/fs_service.h"
#include "lib/services/shell_services.h"

namespace {

namespace fs = std::filesystem;
using namespace velora_crm_lib;
using bridge_harness::call;
using bridge_harness::error_of;
using nlohmann::json;

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The grant compiled into the app, as window main has it.
grant::command_grant compiled_grant() {
  std::ifstream in(std::string(VELORA_TEST_SOURCE_DIR) + "/capabilities/main.json");
  EXPECT_TRUE(in) << "capabilities/main.json is not in this tree";
  std::stringstream text;
  text << in.rdbuf();
  auto grant = grant::parse_command_grant(text.str());
  EXPECT_TRUE(grant.ok()) << grant.error();
  return grant.ok() ? grant.value() : grant::command_grant{};
}

class FileService : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::canonical(temp.path());
    app = root / "share" / "dev.norvik.velora";  // does not exist yet: the first start
    services::register_fs_service(router, {app, picked});
  }

  bridge_harness::temp_folder temp;
  fs::path root;
  fs::path app;
  std::shared_ptr<grant::picked_paths> picked = std::make_shared<grant::picked_paths>();
  bridge::command_router router{bridge_harness::test_grant()};
};

TEST_F(FileService, RoundTripsOfTheStoreAndTheBridge) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "gelen/hatali"}, {"recursive", true}}).ok());
  EXPECT_TRUE(
      call(router, "plugin:fs|mkdir", {{"path", "gelen"}, {"recursive", true}}).ok());  // already there
  EXPECT_FALSE(call(router, "plugin:fs|mkdir", {{"path", "gelen"}}).ok());

  const std::string backup = "{\"notes\":[{\"title\":\"Çalışma notu\"}]}";
  ASSERT_TRUE(
      call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json"}, {"data", backup}}).ok());
  EXPECT_EQ(call(router, "plugin:fs|read_text_file", {{"path", "data-backup.json"}}).value(), backup);
  EXPECT_EQ(read_all(app / "data-backup.json"), backup);
  // Asked as records, the file comes as the object it holds, in parts written as JSON text already; a file that holds no
  // object comes as its text.
  auto records = call(router, "plugin:fs|read_text_file", {{"path", "data-backup.json"}, {"records", true}});
  ASSERT_TRUE(records.ok()) << records.error();
  ASSERT_EQ(records.value()["parts"].size(), 1u);
  const auto* written = bridge::json_text_of(records.value()["parts"][0]);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(json::parse(written->begin(), written->end()), json::parse(backup));
  EXPECT_EQ(records.value()["tag"], "36:35bxgq");
  ASSERT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json"}, {"data", "{\"notes\":"}}).ok());
  EXPECT_EQ(call(router, "plugin:fs|read_text_file", {{"path", "data-backup.json"}, {"records", true}}).value(),
            "{\"notes\":");
  EXPECT_FALSE(call(router, "plugin:fs|read_text_file", {{"path", "data-backup.json"}, {"records", "yes"}}).ok());

  // Publishing through the temporary file.
  ASSERT_TRUE(
      call(router, "plugin:fs|write_text_file", {{"path", "paylasim.json.tmp"}, {"data", "{}"}}).ok());
  ASSERT_TRUE(
      call(router, "plugin:fs|rename", {{"oldPath", "paylasim.json.tmp"}, {"newPath", "paylasim.json"}})
          .ok());
  EXPECT_EQ(read_all(app / "paylasim.json"), "{}");

  // An inbox file: listed, its status read, moved to the failures, removed.
  std::ofstream(app / "gelen" / "claude-1-2.md") << "# Not\n";
  auto listing = call(router, "plugin:fs|read_dir", {{"path", "gelen"}});
  ASSERT_TRUE(listing.ok()) << listing.error();
  EXPECT_EQ(listing.value(), json::parse(R"([
    {"name": "claude-1-2.md", "isFile": true, "isDirectory": false, "isSymlink": false},
    {"name": "hatali", "isFile": false, "isDirectory": true, "isSymlink": false}])"));
  auto status = call(router, "plugin:fs|stat", {{"path", "gelen/claude-1-2.md"}});
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value()["size"], 6);
  EXPECT_TRUE(status.value()["isFile"].get<bool>());
  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  EXPECT_NEAR(status.value()["mtime"].get<double>(), static_cast<double>(now_ms), 60000.0);
  ASSERT_TRUE(call(router, "plugin:fs|rename",
                   {{"oldPath", "gelen/claude-1-2.md"}, {"newPath", "gelen/hatali/claude-1-2.md"}})
                  .ok());
  ASSERT_TRUE(call(router, "plugin:fs|remove", {{"path", "paylasim.json"}}).ok());
  EXPECT_FALSE(fs::exists(app / "paylasim.json"));
  EXPECT_TRUE(fs::exists(app / "gelen" / "hatali" / "claude-1-2.md"));
}

TEST_F(FileService, RefusalsTouchNothing) {
  fs::create_directories(app / "gelen");
  fs::create_directories(root / "outside");
  std::ofstream(root / "outside" / "secret.txt") << "secret";
  std::ofstream(app / "gelen" / ".gizli.md") << "hidden";
  std::ofstream(app / "gelen" / "a.md") << "a";
  fs::create_symlink(root / "outside" / "secret.txt", app / "gelen" / "link.md");
  fs::create_symlink(root / "outside", app / "gelen" / "dir-link");
  fs::create_symlink(root / "outside", app / "gelen" / "hatali");

  struct refusal_case {
    const char* command;
    json args;
    const char* error_start;
  };
  const std::string outside = (root / "outside" / "secret.txt").string();
  const refusal_case cases[] = {
      {"plugin:fs|read_text_file", {{"path", outside}}, "forbidden path: "},
      {"plugin:fs|read_text_file", {{"path", "gelen/link.md"}}, "not a plain file: gelen/link.md"},
      {"plugin:fs|remove", {{"path", "gelen/link.md"}}, "not a plain file: gelen/link.md"},
      {"plugin:fs|read_dir", {{"path", "gelen/dir-link"}}, "forbidden path: gelen/dir-link"},
      {"plugin:fs|mkdir", {{"path", "gelen/hatali"}, {"recursive", true}}, "not a folder: gelen/hatali"},
      {"plugin:fs|stat", {{"path", "gelen/.gizli.md"}}, "forbidden path: gelen/.gizli.md"},
      {"plugin:fs|remove", {{"path", "gelen/../gelen/a.md"}}, "forbidden path: gelen/../gelen/a.md (\"..\""},
      {"plugin:fs|read_dir", {{"path", "."}}, "forbidden path: ."},
      {"plugin:fs|write_text_file", {{"path", "gelen/dir-link/new.md"}, {"data", "x"}}, "forbidden path: "},
      {"plugin:fs|write_text_file", {{"path", outside}, {"data", "x"}}, "forbidden path: "},
      {"plugin:fs|rename", {{"oldPath", "gelen/a.md"}, {"newPath", outside}}, "forbidden path: "},
      {"plugin:fs|rename", {{"oldPath", "gelen/a.md"}, {"newPath", "a.md"}}, "forbidden path: a.md"},
      {"plugin:fs|write_text_file",
       {{"path", "data-backup.json"}, {"data", 5}},
       "invalid args `data` for command `plugin:fs|write_text_file`: expected a text, found a number"},
      {"plugin:fs|write_text_file",
       {{"path", "data-backup.json"}},
       "invalid args `data` for command `plugin:fs|write_text_file`: command plugin:fs|write_text_file "
       "missing required key data"},
      {"plugin:fs|read_text_file", {{"path", std::string("data-backup.json\0x", 18)}}, "invalid path: "},
      {"plugin:fs|rename", {{"oldPath", "gelen/a.md"}}, "invalid args `newPath`"},
  };
  for (const auto& c : cases) {
    const std::string error = error_of(call(router, c.command, c.args));
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.command << " " << c.args.dump() << " → " << error;
  }
  EXPECT_EQ(read_all(root / "outside" / "secret.txt"), "secret");
  EXPECT_TRUE(fs::is_symlink(app / "gelen" / "link.md"));
  EXPECT_TRUE(fs::exists(app / "gelen" / "a.md"));
  EXPECT_FALSE(fs::exists(app / "a.md"));
  EXPECT_FALSE(fs::exists(root / "outside" / "new.md"));
  EXPECT_FALSE(fs::exists(app / "data-backup.json"));
}

// A FIFO in the inbox is refused at once; reading it must not wait for a writer, and the reads after it are
// answered too.
TEST_F(FileService, SpecialFilesAreRefusedWithoutBlocking) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "gelen"}, {"recursive", true}}).ok());
  const fs::path fifo = app / "gelen" / "boru.md";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(app / "gelen" / "not.md") << "# Not";
  EXPECT_EQ(error_of(call(router, "plugin:fs|read_text_file", {{"path", "gelen/boru.md"}})),
            "not a plain file: gelen/boru.md");
  EXPECT_EQ(call(router, "plugin:fs|read_text_file", {{"path", "gelen/not.md"}}).value(), "# Not");
  EXPECT_EQ(call(router, "plugin:fs|stat", {{"path", "gelen/boru.md"}}).value()["isFile"], false);
  // Lets a reader go that blocked all the same.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
}

// The text read takes a size limit: a file over it is refused from its status, unread, even when it is far
// larger than memory would hold; a file at the limit is read whole.
TEST_F(FileService, TextReadsKeepToTheirLimit) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "gelen"}, {"recursive", true}}).ok());
  std::ofstream(app / "gelen" / "on.md") << "0123456789";
  std::ofstream(app / "gelen" / "bos.md");
  {
    // 64 GiB of holes: reading it whole would take minutes and more memory than the machine has.
    std::ofstream(app / "gelen" / "dev.md") << "x";
    fs::resize_file(app / "gelen" / "dev.md", std::uintmax_t{64} << 30);
  }
  struct limit_case {
    const char* file;
    json limit;
    const char* text;   // the answer, or null for a refusal
    const char* error;  // how the refusal ends, or starts for an argument error
  };
  const limit_case cases[] = {
      {"on.md", 10, "0123456789", nullptr},
      {"on.md", nullptr, "0123456789", nullptr},
      {"on.md", 9, nullptr, "larger than 9 bytes"},
      {"bos.md", 0, "", nullptr},
      {"on.md", 0, nullptr, "larger than 0 bytes"},
      {"dev.md", 17 << 20, nullptr, "larger than 17825792 bytes"},
      {"dev.md", nullptr, nullptr, "larger than 1073741824 bytes"},
      {"on.md", 1073741825, nullptr, "invalid args `limit`"},
      {"on.md", -1, nullptr, "invalid args `limit`"},
      {"on.md", 10.5, nullptr, "invalid args `limit`"},
      {"on.md", "10", nullptr, "invalid args `limit`"},
  };
  for (const auto& c : cases) {
    json args = {{"path", std::string("gelen/") + c.file}};
    if (!c.limit.is_null()) args["limit"] = c.limit;
    auto answer = call(router, "plugin:fs|read_text_file", args);
    if (c.text != nullptr) {
      ASSERT_TRUE(answer.ok()) << args.dump() << " → " << answer.error();
      EXPECT_EQ(answer.value(), c.text) << args.dump();
      continue;
    }
    const std::string error = error_of(std::move(answer));
    const std::string wanted = c.error;
    if (wanted.rfind("invalid args", 0) == 0) {
      EXPECT_EQ(error.rfind(wanted, 0), 0u) << args.dump() << " → " << error;
    } else {
      EXPECT_EQ(error, std::string("cannot read gelen/") + c.file + ": " + wanted) << args.dump();
    }
  }
}

mode_t mode_of(const fs::path& p) { return static_cast<mode_t>(fs::status(p).permissions()) & 07777; }

// Under the usual umask the user's records are still the user's alone: folders 0700 (an older, wider data
// folder tightened), files 0600. A file elsewhere that the user picked and that exists keeps its rights.
TEST_F(FileService, RecordsStayPrivateUnderTheUsualUmask) {
  struct umask_guard {
    mode_t saved = ::umask(022);
    ~umask_guard() { ::umask(saved); }
  } usual;
  fs::create_directories(app);
  fs::permissions(app, fs::perms(0755));
  std::ofstream(app / "paylasim.json.tmp") << "{}";
  fs::permissions(app / "paylasim.json.tmp", fs::perms(0644));
  const fs::path picked_new = root / "velora-yedek.json";
  const fs::path picked_old = root / "domainler.csv";
  std::ofstream(picked_old) << "ad";
  fs::permissions(picked_old, fs::perms(0644));
  for (const auto& p : {picked_new, picked_old})
    picked->add(grant::resolve_request_path("/", p.string()).value());

  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "gelen/hatali"}, {"recursive", true}}).ok());
  for (const auto& [path, data] : std::vector<std::pair<std::string, std::string>>{
           {"data-backup.json", "{}"}, {"paylasim.json.tmp", "{}"}, {picked_new, "{}"}, {picked_old, "ad"}}) {
    ASSERT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", path}, {"data", data}}).ok()) << path;
  }
  EXPECT_EQ(mode_of(app), 0700u);
  EXPECT_EQ(mode_of(app / "gelen"), 0700u);
  EXPECT_EQ(mode_of(app / "gelen" / "hatali"), 0700u);
  EXPECT_EQ(mode_of(app / "data-backup.json"), 0600u);
  EXPECT_EQ(mode_of(app / "paylasim.json.tmp"), 0600u);
  EXPECT_EQ(mode_of(picked_new), 0600u);
  EXPECT_EQ(mode_of(picked_old), 0644u);
}

TEST_F(FileService, DialogPickedFileMayBeWrittenAgain) {
  const fs::path chosen = root / "velora-yedek.json";
  EXPECT_FALSE(call(router, "plugin:fs|write_text_file", {{"path", chosen.string()}, {"data", "1"}}).ok());
  picked->add(grant::resolve_request_path("/", chosen.string()).value());
  ASSERT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", chosen.string()}, {"data", "1"}}).ok());
  ASSERT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", chosen.string()}, {"data", "22"}}).ok());
  EXPECT_EQ(read_all(chosen), "22");
}

// A disk that fills up halfway, a flush or a rename that fails: the old backup stays whole, no temporary file
// is left behind, and the page hears why.
TEST_F(FileService, FailedWriteKeepsTheOldFileWhole) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  const std::string old_backup = "{\"notes\":[{\"title\":\"Eski\"}]}";
  ASSERT_TRUE(
      call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json"}, {"data", old_backup}}).ok());

  const files::write_seam& real = files::real_write_seam();
  files::write_seam full_disk = real;
  full_disk.write = [real, calls = std::make_shared<int>(0)](int fd, const void* data, std::size_t size) {
    if ((*calls)++ == 0) return real.write(fd, data, size / 2);
    errno = ENOSPC;
    return ssize_t{-1};
  };
  files::write_seam failing_flush = real;
  failing_flush.sync = [](int) {
    errno = EIO;
    return -1;
  };
  files::write_seam failing_rename = real;
  failing_rename.rename = [](int, const char*, int, const char*) {
    errno = EROFS;
    return -1;
  };
  struct failing_step {
    const char* what;
    files::write_seam seam;
    const char* reason;
  };
  const failing_step steps[] = {
      {"disk full", full_disk, "No space left on device"},
      {"flush", failing_flush, "Input/output error"},
      {"rename", failing_rename, "Read-only file system"},
  };
  const fs::path backup = app / "data-backup.json";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    bridge::command_router failing{bridge_harness::test_grant()};
    services::register_fs_service(failing, {app, picked, step.seam});
    auto written = call(failing, "plugin:fs|write_text_file",
                        {{"path", "data-backup.json"}, {"data", std::string(100000, 'n')}});
    EXPECT_EQ(error_of(written), std::string("cannot write data-backup.json: ") + step.reason);
    EXPECT_EQ(read_all(backup), old_backup);
    EXPECT_EQ(std::distance(fs::directory_iterator(app), fs::directory_iterator()), 1);
  }
}

// A text sent in parts: the first part replaces a leftover part file, the rest are appended, and only the rename
// puts the whole over the old backup. A part that fails says so; the old backup is still whole.
TEST_F(FileService, ATextInPartsReplacesTheBackupOnlyWhenWhole) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  const std::string old_backup = "{\"notes\":[]}";
  ASSERT_TRUE(
      call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json"}, {"data", old_backup}}).ok());
  std::ofstream(app / "data-backup.json.part") << "left over by a stop";

  const std::vector<std::string> parts = {"{\"notes\":[{\"title\":\"Ça", "lışma\"}", "]}"};
  for (size_t i = 0; i < parts.size(); ++i) {
    json args = {{"path", "data-backup.json.part"}, {"data", parts[i]}};
    if (i > 0) args["append"] = true;
    auto written = call(router, "plugin:fs|write_text_file", args);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(read_all(app / "data-backup.json"), old_backup);
  }
  EXPECT_EQ(fs::status(app / "data-backup.json.part").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(call(router, "plugin:fs|rename", {{"oldPath", "data-backup.json.part"}, {"newPath", "data-backup.json"}})
                  .ok());
  EXPECT_EQ(read_all(app / "data-backup.json"), "{\"notes\":[{\"title\":\"Çalışma\"}]}");

  // Appending on a full disk, or with an append that is no boolean.
  files::write_seam full_disk = files::real_write_seam();
  full_disk.write = [](int, const void*, std::size_t) {
    errno = ENOSPC;
    return ssize_t{-1};
  };
  bridge::command_router failing{bridge_harness::test_grant()};
  services::register_fs_service(failing, {app, picked, full_disk});
  auto appended = call(failing, "plugin:fs|write_text_file",
                       {{"path", "data-backup.json.part"}, {"data", "x"}, {"append", true}});
  EXPECT_EQ(error_of(appended), "cannot write data-backup.json.part: No space left on device");
  EXPECT_FALSE(
      call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json.part"}, {"data", "x"}, {"append", "yes"}})
          .ok());
  // The part file is the backup's alone: no other name may be appended to.
  EXPECT_FALSE(
      call(router, "plugin:fs|write_text_file", {{"path", "gelen/a.md"}, {"data", "x"}, {"append", true}}).ok());
}

// The grant compiled into the app lets the page append to the backup's part file and the store's journal only,
// though it may replace more files whole; a file the user picked is never appended to.
TEST_F(FileService, AppendsGoOnlyToTheFilesTheAppAppendsTo) {
  bridge::command_router compiled{compiled_grant()};
  services::register_fs_service(compiled, {app, picked});
  ASSERT_TRUE(call(compiled, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  const fs::path chosen = root / "disari.txt";
  picked->add(chosen);

  struct append_case {
    std::string path;
    bool appends;
  };
  const append_case cases[] = {
      {"data-backup.json.part", true}, {"data-journal.jsonl", true}, {"data-backup.json", false},
      {"app-lock.txt", false},         {"data-unusable.json", false}, {"paylasim.json.tmp", false},
      {"dizin.json.tmp", false},       {chosen.string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto appended = call(compiled, "plugin:fs|write_text_file", {{"path", c.path}, {"data", "x"}, {"append", true}});
    const fs::path file = fs::path(c.path).is_absolute() ? fs::path(c.path) : app / c.path;
    if (c.appends) {
      EXPECT_TRUE(appended.ok()) << appended.error();
      EXPECT_EQ(read_all(file), "x");
    } else {
      EXPECT_EQ(error_of(std::move(appended)), "forbidden path: " + c.path);
      EXPECT_FALSE(fs::exists(file));
      // The whole write the grant allows is still taken.
      EXPECT_TRUE(call(compiled, "plugin:fs|write_text_file", {{"path", c.path}, {"data", "y"}}).ok());
      EXPECT_EQ(read_all(file), "y");
    }
  }
}

// A file of the data folder planted as a second name of a file outside it is written neither by an append nor by
// a whole write; a planted part file open to others is the user's alone after one append; and an append never
// grows a file past the largest read (1 GiB), which would leave it unreadable.
TEST_F(FileService, AppendsKeepTheFileTheUsersAloneAndReadable) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  const fs::path outside = root / "outside.txt";
  std::ofstream(outside) << "secret";
  fs::permissions(outside, fs::perms(0644));
  struct linked_case {
    const char* path;
    bool append;
  };
  for (const auto& c : {linked_case{"data-backup.json.part", true}, linked_case{"data-backup.json", false}}) {
    SCOPED_TRACE(c.path);
    fs::create_hard_link(outside, app / c.path);
    json args = {{"path", c.path}, {"data", "x"}};
    if (c.append) args["append"] = true;
    EXPECT_EQ(error_of(call(router, "plugin:fs|write_text_file", args)),
              std::string("cannot write ") + c.path + ": the file has another name (a hard link)");
    EXPECT_EQ(read_all(outside), "secret");
    EXPECT_EQ(mode_of(outside), 0644u);
    fs::remove(app / c.path);
  }

  const fs::path part = app / "data-backup.json.part";
  std::ofstream(part) << "abc";
  fs::permissions(part, fs::perms(0644));
  ASSERT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json.part"}, {"data", "d"}, {"append", true}})
                  .ok());
  EXPECT_EQ(read_all(part), "abcd");
  EXPECT_EQ(mode_of(part), 0600u);

  // A file one byte short of the bound (sparse, so it costs no disk) takes one byte more, and no further.
  fs::resize_file(part, (std::uintmax_t{1} << 30) - 1);
  EXPECT_TRUE(call(router, "plugin:fs|write_text_file", {{"path", "data-backup.json.part"}, {"data", "x"}, {"append", true}})
                  .ok());
  EXPECT_EQ(error_of(call(router, "plugin:fs|write_text_file",
                          {{"path", "data-backup.json.part"}, {"data", "y"}, {"append", true}})),
            "cannot write data-backup.json.part: it would grow larger than 1073741824 bytes");
  EXPECT_EQ(fs::file_size(part), std::uintmax_t{1} << 30);
  fs::remove(part);
}

// What a restored folder may hold where the app keeps a file: a link (archives and syncs keep relative ones, here
// to the password's verifier beside it), a FIFO, a folder. Each is refused by every command that would touch a
// file at that name, with the text the page tells apart, and neither the entry nor what it names changes.
class EntriesInAFilesPlace : public FileService {
 protected:
  void SetUp() override {
    FileService::SetUp();
    services::register_fs_service(compiled, {app, picked});
    fs::create_directories(app);
    std::ofstream(app / "app-lock.txt") << verifier;
  }

  bridge::command_router compiled{compiled_grant()};
  const std::string verifier = "v1.c2FsdA==.aGFzaA==\n";
};

enum class planted { link, fifo, folder };

void plant(planted kind, const fs::path& at) {
  switch (kind) {
    case planted::link: fs::create_symlink("app-lock.txt", at); break;
    case planted::fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    case planted::folder: fs::create_directory(at); break;
  }
}

bool still_planted(planted kind, const fs::path& at) {
  const auto st = fs::symlink_status(at);
  switch (kind) {
    case planted::link: return fs::is_symlink(st) && fs::read_symlink(at) == "app-lock.txt";
    case planted::fifo: return fs::is_fifo(st);
    case planted::folder: return fs::is_directory(st) && fs::is_empty(at);
  }
  return false;
}

TEST_F(EntriesInAFilesPlace, AreRefusedAndLeftAsTheyAre) {
  struct command_case {
    const char* what;
    const char* command;
    json args;
    const char* planted_at;
  };
  const command_case cases[] = {
      {"read", "plugin:fs|read_text_file", {{"path", "data-journal.jsonl"}}, "data-journal.jsonl"},
      {"whole write", "plugin:fs|write_text_file", {{"path", "data-backup.json"}, {"data", "{}"}}, "data-backup.json"},
      {"append",
       "plugin:fs|write_text_file",
       {{"path", "data-journal.jsonl"}, {"data", "{\"n\":1}\n"}, {"append", true}},
       "data-journal.jsonl"},
      {"remove", "plugin:fs|remove", {{"path", "data-backup.json.part"}}, "data-backup.json.part"},
      {"rename from",
       "plugin:fs|rename",
       {{"oldPath", "data-backup.json.part"}, {"newPath", "data-backup.json"}},
       "data-backup.json.part"},
      {"rename over",
       "plugin:fs|rename",
       {{"oldPath", "data-backup.json.part"}, {"newPath", "data-backup.json"}},
       "data-backup.json"},
  };
  for (const planted kind : {planted::link, planted::fifo, planted::folder}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with a " +
                   (kind == planted::link ? "link" : kind == planted::fifo ? "FIFO" : "folder"));
      const fs::path at = app / c.planted_at;
      plant(kind, at);
      // The rename over a planted entry starts from a plain part file.
      const bool part_is_plain = std::string(c.planted_at) != "data-backup.json.part";
      if (part_is_plain && std::string(c.command) == "plugin:fs|rename") std::ofstream(app / "data-backup.json.part") << "{}";
      EXPECT_EQ(error_of(call(compiled, c.command, c.args)), std::string("not a plain file: ") + c.planted_at);
      EXPECT_TRUE(still_planted(kind, at));
      EXPECT_EQ(read_all(app / "app-lock.txt"), verifier);
      fs::remove(at);
      fs::remove(app / "data-backup.json.part");
      EXPECT_EQ(std::distance(fs::directory_iterator(app), fs::directory_iterator()), 1);
    }
  }
}

// A start moves such an entry out of the way under a set-aside name: the entry itself goes, never what it names,
// and only to a name of that shape that is free.
TEST_F(EntriesInAFilesPlace, MoveAsideOnlyToAFreeSetAsideName) {
  const std::string journal_aside = "data-journal-aside-20261217-213005-042.jsonl";
  const std::string part_aside = "data-backup-part-aside-20261217-213005-042";
  struct aside_case {
    planted kind;
    const char* from;
    std::string to;
    const char* error;  // null: moved
  };
  const aside_case cases[] = {
      {planted::link, "data-journal.jsonl", journal_aside, nullptr},
      {planted::fifo, "data-journal.jsonl", journal_aside, nullptr},
      {planted::folder, "data-backup.json.part", part_aside, nullptr},
      {planted::link, "data-backup.json.part", part_aside, nullptr},
      {planted::link, "data-journal.jsonl", "data-journal-aside-gestern.jsonl", "forbidden path: "},
      {planted::link, "data-journal.jsonl", "data-backup-unusable-20261217-213005-042.json", "not a plain file: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " → " + c.to);
    plant(c.kind, app / c.from);
    auto moved = call(compiled, "plugin:fs|rename", {{"oldPath", c.from}, {"newPath", c.to}});
    if (c.error == nullptr) {
      ASSERT_TRUE(moved.ok()) << moved.error();
      EXPECT_FALSE(fs::exists(fs::symlink_status(app / c.from)));
      EXPECT_TRUE(still_planted(c.kind, app / c.to));
      // The place is taken now: a second entry set aside under the same name is refused and stays.
      plant(c.kind, app / c.from);
      EXPECT_EQ(error_of(call(compiled, "plugin:fs|rename", {{"oldPath", c.from}, {"newPath", c.to}})),
                std::string("cannot rename ") + c.from + ": File exists");
      EXPECT_TRUE(still_planted(c.kind, app / c.from));
      fs::remove(app / c.to);
    } else {
      EXPECT_EQ(error_of(moved).rfind(c.error, 0), 0u) << error_of(moved);
      EXPECT_TRUE(still_planted(c.kind, app / c.from));
    }
    EXPECT_EQ(read_all(app / "app-lock.txt"), verifier);
    fs::remove(app / c.from);
  }
  // Journal lines kept aside are written there whole, as any file of the folder.
  ASSERT_TRUE(call(compiled, "plugin:fs|write_text_file", {{"path", journal_aside}, {"data", "{\"n\":2}\n"}}).ok());
  EXPECT_EQ(read_all(app / journal_aside), "{\"n\":2}\n");
}

// The data folder itself may be reached through a link (a home folder moved to another disk): only the entries
// in it are never followed.
TEST_F(FileService, DataFolderReachedThroughALinkWorks) {
  fs::create_directories(root / "disk" / "velora");
  fs::create_directories(app.parent_path());
  fs::create_symlink(root / "disk" / "velora", app);
  bridge::command_router through_link{compiled_grant()};
  services::register_fs_service(through_link, {app, picked});
  ASSERT_TRUE(call(through_link, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"plugin:fs|write_text_file", {{"path", "data-backup.json.part"}, {"data", "{\"notes\":"}}},
           {"plugin:fs|write_text_file", {{"path", "data-backup.json.part"}, {"data", "[]}"}, {"append", true}}},
           {"plugin:fs|rename", {{"oldPath", "data-backup.json.part"}, {"newPath", "data-backup.json"}}},
           {"plugin:fs|write_text_file", {{"path", "data-journal.jsonl"}, {"data", "{}\n"}, {"append", true}}},
           {"plugin:fs|write_text_file", {{"path", "paylasim.json.tmp"}, {"data", "{}"}}},
           {"plugin:fs|rename", {{"oldPath", "paylasim.json.tmp"}, {"newPath", "paylasim.json"}}},
           {"plugin:fs|remove", {{"path", "paylasim.json"}}},
       }) {
    auto done = call(through_link, command, args);
    EXPECT_TRUE(done.ok()) << command << " " << args.dump() << " → " << done.error();
  }
  EXPECT_EQ(call(through_link, "plugin:fs|read_text_file", {{"path", "data-backup.json"}}).value(), "{\"notes\":[]}");
  EXPECT_EQ(read_all(root / "disk" / "velora" / "data-journal.jsonl"), "{}\n");
  EXPECT_TRUE(fs::is_symlink(app));
}

// "ok" means on the disk: an append, a whole write and a rename answer an error when the flush of the file, or of
// the folder whose entry they changed, fails.
TEST_F(FileService, AFlushThatFailsIsNeverOk) {
  ASSERT_TRUE(call(router, "plugin:fs|mkdir", {{"path", "."}, {"recursive", true}}).ok());
  const files::write_seam& real = files::real_write_seam();
  const auto failing_sync_of = [real](bool folders) {
    files::write_seam seam = real;
    seam.sync = [real, folders](int fd) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) == folders) {
        errno = EIO;
        return -1;
      }
      return real.sync(fd);
    };
    return seam;
  };
  struct flush_case {
    const char* what;
    bool folders;
    bool journal_exists;
    const char* command;
    json args;
    const char* error;
  };
  const json journal_line = {{"path", "data-journal.jsonl"}, {"data", "{\"n\":2}\n"}, {"append", true}};
  const flush_case cases[] = {
      {"a line to the journal", false, true, "plugin:fs|write_text_file", journal_line,
       "cannot write data-journal.jsonl: Input/output error"},
      {"the journal's first line", false, false, "plugin:fs|write_text_file", journal_line,
       "cannot write data-journal.jsonl: Input/output error"},
      {"the new journal's folder entry", true, false, "plugin:fs|write_text_file", journal_line,
       "cannot write data-journal.jsonl: Input/output error"},
      {"the whole backup's rename", true, true, "plugin:fs|write_text_file",
       {{"path", "data-backup.json"}, {"data", "{}"}}, "cannot write data-backup.json: Input/output error"},
      {"the part file renamed over the backup", true, true, "plugin:fs|rename",
       {{"oldPath", "data-backup.json.part"}, {"newPath", "data-backup.json"}},
       "cannot rename data-backup.json.part: Input/output error"},
  };
  const fs::path journal = app / "data-journal.jsonl";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(journal);
    if (c.journal_exists) std::ofstream(journal) << "{\"n\":1}\n";
    std::ofstream(app / "data-backup.json.part") << "{}";
    bridge::command_router failing{compiled_grant()};
    services::register_fs_service(failing, {app, picked, failing_sync_of(c.folders)});
    EXPECT_EQ(error_of(call(failing, c.command, c.args)), c.error);
  }
}

TEST(AtomicFile, ConcurrentWritesLeaveOneWholeText) {
  bridge_harness::temp_folder temp;
  const fs::path target = temp.path() / "data-backup.json";
  const std::string a(200000, 'a');
  const std::string b(300000, 'b');
  for (int round = 0; round < 20; ++round) {
    std::thread one([&] { EXPECT_TRUE(files::write_file_atomically(target, a).ok()); });
    std::thread two([&] { EXPECT_TRUE(files::write_file_atomically(target, b).ok()); });
    one.join();
    two.join();
    const std::string text = read_all(target);
    ASSERT_TRUE(text == a || text == b) << "round " << round << ": " << text.size() << " bytes";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()),
            1);  // no temporaries left
}

TEST(Autostart, EntryStartsTheExecutableWithoutArguments) {
  bridge_harness::temp_folder temp;
  auto path = services::autostart_entry_path([&](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "XDG_CONFIG_HOME") return temp.path().string();
    return std::nullopt;
  });
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(path.value(), temp.path() / "autostart" / "dev.norvik.velora.desktop");

  // The autostart commands are not in the small test grant; this router gets a grant that has them.
  auto grant = grant::parse_command_grant(R"({"allowed": {
      "plugin:autostart|enable": [{"origin": "local", "windows": ["main"]}],
      "plugin:autostart|disable": [{"origin": "local", "windows": ["main"]}],
      "plugin:autostart|is_enabled": [{"origin": "local", "windows": ["main"]}]}})");
  ASSERT_TRUE(grant.ok());
  bridge::command_router with_autostart(grant.value());
  services::register_shell_services(with_autostart, {"0.6.2", path.value(), nullptr, nullptr, nullptr, nullptr});

  EXPECT_EQ(call(with_autostart, "plugin:autostart|is_enabled", json::object()).value(), false);
  ASSERT_TRUE(call(with_autostart, "plugin:autostart|enable", json::object()).ok());
  EXPECT_EQ(call(with_autostart, "plugin:autostart|is_enabled", json::object()).value(), true);
  const std::string entry = read_all(path.value());
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"" + std::string(exe) + "\"\n"), std::string::npos) << entry;
  ASSERT_TRUE(call(with_autostart, "plugin:autostart|disable", json::object()).ok());
  ASSERT_TRUE(call(with_autostart, "plugin:autostart|disable", json::object()).ok());  // already off
  EXPECT_EQ(call(with_autostart, "plugin:autostart|is_enabled", json::object()).value(), false);
}

TEST(Autostart, ExecValueIsQuoted) {
  const std::string text = services::autostart_entry_text("/opt/my apps/velo\"ra$%/velora-crm");
  EXPECT_NE(text.find("\nExec=\"/opt/my apps/velo\\\\\"ra\\\\$%%/velora-crm\"\n"), std::string::npos) << text;
}

}  // namespace

namespace {

// The page asks to exit once its writes are made: the answer goes out first, then the application ends with the
// code; a code that is no whole number ends nothing.
TEST(ProcessService, ExitAnswersFirstThenEndsWithTheCode) {
  auto grant = grant::parse_command_grant(R"({"allowed": {
      "plugin:process|exit": [{"origin": "local", "windows": ["main"]}]}})");
  ASSERT_TRUE(grant.ok());
  bridge::command_router router(grant.value());
  std::vector<int> exits;
  services::shell_environment env;
  env.exit = [&exits](int code) { exits.push_back(code); };
  services::register_shell_services(router, std::move(env));

  EXPECT_EQ(call(router, "plugin:process|exit", {{"code", 3}}).value(), nullptr);
  EXPECT_TRUE(exits.empty()) << "the exit waits until the answer has left";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (exits.empty() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(exits, std::vector<int>{3});

  for (const json& args : {json{{"code", "0"}}, json{{"code", 1.5}}, json::array({0})}) {
    SCOPED_TRACE(args.dump());
    EXPECT_EQ(error_of(call(router, "plugin:process|exit", args)).rfind("invalid args `code`", 0), 0u);
  }
  for (int i = 0; i < 20; i++) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(exits, std::vector<int>{3});
}

}  // namespace
