// The self-update service against a real HTTPS server on loopback, with signatures made by the real minisign
// tool. The certificate and the key pair are made afresh in a temporary folder for every run; none is kept in
// the tree.

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge_harness.h"
#include "lib/updater/minisign_signature.h"
#include "lib/updater/update_commands.h"
#include "lib/updater/update_service.h"
#include "lib/updater/version_order.h"

namespace fs = std::filesystem;
using namespace velora_crm_lib::updater;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a comparison fails instead of throwing.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating replaces longer old contents completely, while a file that already exists keeps its
// permissions.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string base64(const std::string& bytes) {
  g_autofree char* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  return text;
}

// Signature data can hold zero bytes, so the string is built from the decoded length and not up to
// the first zero.
std::string unbase64(const std::string& text) {
  gsize length = 0;
  g_autofree guchar* bytes = g_base64_decode(text.c_str(), &length);
  return {reinterpret_cast<const char*>(bytes), length};
}

// Runs a tool to completion; fails the test with its output when it does not succeed.
void run_tool(std::vector<std::string> args) {
  // g_spawn_sync wants a null-terminated array of mutable pointers. They point into `args`, which
  // is taken by value and lives until the tool has ended.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  g_autofree char* out = nullptr;
  g_autofree char* err = nullptr;
  int wait_status = 0;
  g_autoptr(GError) error = nullptr;
  bool spawned = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                              &err, &wait_status, &error);
  // A fatal assertion leaves this function alone: the caller continues with the failure recorded.
  // The spawn result covers a tool that could not start, and the wait status below covers one that
  // ran and failed.
  ASSERT_TRUE(spawned) << args[0] << ": " << error->message;
  ASSERT_TRUE(g_spawn_check_wait_status(wait_status, nullptr)) << args[0] << " failed: " << out << err;
}

// A final newline does not produce an empty last line: "a\nb\n" gives "a" and "b". Without one,
// the rest of the text becomes the last line. join_lines puts a newline after every line, so text
// that ends in a newline comes back unchanged.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The .sig file's binary signature line, changed by `edit`, written back in Base64.
std::string edit_signature_bytes(const std::string& sig_file, const std::function<void(std::string&)>& edit) {
  auto lines = lines_of(sig_file);
  std::string raw = unbase64(lines.at(1));
  edit(raw);
  lines[1] = base64(raw);
  return join_lines(lines);
}

class UpdaterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The feed server is on loopback; a proxy from the environment would stand between.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) g_unsetenv(name);
    // The steps below build on each other: the folder, then the certificate and keys in it, then
    // the server, which is given the certificate's paths.
    g_autofree char* dir = g_dir_make_tmp("velora-updater-XXXXXX", nullptr);
    root_ = dir;
    served_ = root_ / "served";
    fs::create_directories(served_);
    // Clients match an IP address in a URL against the subjectAltName, so the address is given
    // there as well as in the CN. -nodes leaves the key without a passphrase, since nobody is
    // there to type one.
    run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
              "-nodes", "-keyout", (root_ / "key.pem").string(), "-out", (root_ / "cert.pem").string(),
              "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // -W makes a key pair without a password, which lets the later signing run unattended.
    run_tool({"minisign", "-G", "-W", "-f", "-p", (root_ / "update.pub").string(), "-s",
              (root_ / "update.key").string()});
    start_server();
  }

  static void TearDownTestSuite() {
    // kill with pid 0 would signal the test's whole process group, so a server that never started
    // is skipped. waitpid then collects the child, which GLib was told not to reap.
    if (server_pid_ > 0) {
      kill(server_pid_, SIGTERM);
      waitpid(server_pid_, nullptr, 0);
      server_pid_ = 0;
    }
    // The error_code form does not throw, so a folder that is already gone does not break the
    // teardown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The server reports its port as the first line of its output, and base_url_ is built from it.
  // Tests can therefore run side by side without agreeing on a fixed port.
  static void start_server() {
    std::string script = std::string(VELORA_TEST_SOURCE_DIR) + "/tests/fixtures/updater/feed_server.mjs";
    std::vector<std::string> args = {"node", script, (root_ / "cert.pem").string(),
                                     (root_ / "key.pem").string(), served_.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out_fd = -1;
    g_autoptr(GError) error = nullptr;
    // DO_NOT_REAP_CHILD keeps server_pid_ valid for the kill and waitpid in TearDownTestSuite.
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                         nullptr, nullptr, &server_pid_, nullptr, &out_fd, nullptr, &error))
        << error->message;
    // Reading blocks until the line is complete, which also means waiting for the server to be up.
    // If the server exits first, read returns 0, the port stays empty and the assertion below
    // reports it.
    std::string port;
    char c;
    while (read(out_fd, &c, 1) == 1 && c != '\n') port += c;
    close(out_fd);
    ASSERT_FALSE(port.empty()) << "feed server did not start";
    base_url_ = "https://127.0.0.1:" + port;
  }

  void SetUp() override {
    // Each test gets a new folder from a counter that is never reset. That lets
    // expect_target_unchanged count the entries without meeting another test's files.
    install_dir_ = root_ / ("install-" + std::to_string(++case_number_));
    fs::create_directories(install_dir_);
    target_ = install_dir_ / "velora-crm";
    write_file(target_, old_executable);
    // An uncommon mode on purpose: a newly made file would hardly end up with 0750 by itself, so
    // finding it after an install shows that it was carried over.
    fs::permissions(target_, fs::perms(0750));
  }

  // Signs `bytes` as served file `name` with the release script and gives the text of its .sig file. The
  // legacy form (Ed25519 over the file itself) and a trusted comment of one's own need minisign directly.
  static std::string sign(const std::string& name, const std::string& bytes, bool legacy = false,
                          const std::optional<std::string>& trusted_comment = std::nullopt) {
    // Signing also puts `bytes` on the server under `name`, replacing what was there. A test that
    // wants something else served has to write it after this call.
    fs::path file = served_ / name;
    write_file(file, bytes);
    const std::string key = (root_ / "update.key").string();
    // The script signs for version 0.7.0 and its signature lands beside the file in served_. The
    // direct route below writes its signature to root_ instead.
    if (!legacy && !trusted_comment) {
      run_tool({std::string(VELORA_TEST_SOURCE_DIR) + "/scripts/sign-update.sh", file.string(), "0.7.0", key});
      return read_file(file.string() + ".minisig");
    }
    std::vector<std::string> args = {"minisign", "-S", "-s", key, "-m", file.string(), "-x",
                                     (root_ / (name + ".minisig")).string(), "-t",
                                     trusted_comment.value_or("version:0.7.0 file:" + name)};
    // Index 2 is just behind "minisign" and "-S", so the option stands before "-s" and its key
    // path.
    if (legacy) args.insert(args.begin() + 2, "-l");
    run_tool(args);
    return read_file(root_ / (name + ".minisig"));
  }

  // A fresh copy on each call, so a test can change one field and leave the rest valid. The public
  // key is the whole .pub file in Base64, comment line included, and the self-signed certificate
  // serves as its own authority.
  update_settings settings() const {
    update_settings s;
    s.feed_url = base_url_ + "/latest.json";
    s.public_key = base64(read_file(root_ / "update.pub"));
    s.current_version = "0.6.2";
    s.target = target_;
    s.ca_file = (root_ / "cert.pem").string();
    return s;
  }

  // `signature` is put in as given, so callers pass the .sig text already in Base64. The feed must
  // be published before check(), which is when the service reads it.
  static void publish_feed(const std::string& version, const std::string& url, const std::string& signature) {
    nlohmann::json feed = {{"version", version},
                           {"notes", "Yenilikler"},
                           {"pub_date", "2026-12-01T10:00:00Z"},
                           {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", signature}}}}}};
    write_file(served_ / "latest.json", feed.dump());
  }

  // The target untouched and nothing left beside it.
  void expect_target_unchanged() const {
    EXPECT_EQ(read_file(target_), old_executable);
    // One entry is the target itself; a leftover download or temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(install_dir_), fs::directory_iterator{}), 1);
  }

  // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and the E of ELF is one.
  static inline const std::string old_executable = std::string(
                                                       "\x7f"
                                                       "ELF old build ",
                                                       14) +
                                                   std::string(3000, 'o');
  // The static members are set once and shared by the suite; install_dir_ and target_ are new for
  // each test.
  static inline fs::path root_;
  static inline fs::path served_;
  static inline GPid server_pid_ = 0;
  static inline std::string base_url_;
  static inline int case_number_ = 0;
  fs::path install_dir_;
  fs::path target_;
};

TEST(VersionOrder, OrdersAsSemanticVersioningSays) {
  struct row {
    const char* a;
    const char* b;
    int expected;
  };
  // Numbers compare as numbers, so 0.10.0 is above 0.9.9 and beta.11 above beta.2. A pre-release
  // ranks below its release, a longer one above its own prefix, and a word above a number
  // (alpha.beta over alpha.1). Build data after + counts for nothing.
  for (const row& r : std::vector<row>{{"0.6.2", "0.6.2", 0},
                                       {"0.6.3", "0.6.2", 1},
                                       {"0.10.0", "0.9.9", 1},
                                       {"1.0.0", "0.99.99", 1},
                                       {"1.0.0-rc.1", "1.0.0", -1},
                                       {"1.0.0-alpha", "1.0.0-alpha.1", -1},
                                       {"1.0.0-alpha.beta", "1.0.0-alpha.1", 1},
                                       {"1.0.0-beta.11", "1.0.0-beta.2", 1},
                                       {"1.0.0+build.9", "1.0.0", 0}}) {
    auto a = velora_crm_lib::parse_semantic_version(r.a);
    auto b = velora_crm_lib::parse_semantic_version(r.b);
    ASSERT_TRUE(a && b) << r.a << " " << r.b;
    EXPECT_EQ(compare(a.value(), b.value()), r.expected) << r.a << " vs " << r.b;
    // Swapping the arguments must flip the sign, which catches a comparison that is right in one
    // direction only.
    EXPECT_EQ(compare(b.value(), a.value()), -r.expected) << r.b << " vs " << r.a;
  }
}

// The result has two layers. The outer one says whether the feed could be read, and the inner one
// is empty when the feed is fine but offers nothing newer.
TEST(UpdateFeed, OffersOnlyStrictlyNewerVersions) {
  auto feed = [](const std::string& version) {
    return nlohmann::json{{"version", version},
                          {"notes", "n"},
                          {"pub_date", "2026-12-01T10:00:00Z"},
                          {"platforms", {{"linux-x86_64", {{"url", "https://h/a"}, {"signature", "c2ln"}}}}}}
        .dump();
  };
  // 0.6.2-rc.1 comes before 0.6.2, and 0.5.10 is older because the 5 decides before the 10 is
  // looked at.
  for (const char* not_newer : {"0.6.2", "0.6.1", "0.6.2-rc.1", "0.5.10"}) {
    auto offer = parse_update_feed(feed(not_newer), "0.6.2");
    ASSERT_TRUE(offer) << offer.error();
    EXPECT_FALSE(offer.value()) << not_newer;
  }
  // As text "0.6.10" would sort before "0.6.2"; as a version its patch number 10 is above 2.
  auto offer = parse_update_feed(feed("0.6.10"), "0.6.2");
  ASSERT_TRUE(offer && offer.value());
  EXPECT_EQ(offer.value()->version, "0.6.10");
  EXPECT_EQ(offer.value()->url, "https://h/a");
  EXPECT_EQ(offer.value()->signature, "c2ln");
  EXPECT_EQ(offer.value()->notes, "n");
  EXPECT_EQ(offer.value()->pub_date, "2026-12-01T10:00:00Z");
}

TEST(UpdateFeed, RejectsMalformedFeeds) {
  // In turn: no JSON, no object, no version, a version that is not semantic, no platforms, another
  // platform alone, and a missing signature. These must be errors, not an empty offer, or a broken
  // feed would look like being up to date.
  for (const char* bad :
       {"not json", "[]", R"({"platforms":{}})", R"({"version":"next"})", R"({"version":"0.7.0"})",
        R"({"version":"0.7.0","platforms":{"darwin-aarch64":{}}})",
        R"({"version":"0.7.0","platforms":{"linux-x86_64":{"url":"https://h/a"}}})"}) {
    EXPECT_FALSE(parse_update_feed(bad, "0.6.2")) << bad;
  }
}

TEST_F(UpdaterTest, InstallsASignedUpdateKeepingTheMode) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "Ed25519 over the file" : "Ed25519 over its BLAKE2b-512 hash");
    std::string payload = "new build " + std::string(legacy ? "legacy " : "hashed ") + std::string(5000, 'n');
    std::string name = legacy ? "legacy.bin" : "app.bin";
    // sign() runs while the arguments are evaluated, so the payload is on the server before the
    // feed that names it is written.
    publish_feed("0.7.0", base_url_ + "/" + name, base64(sign(name, payload, legacy)));
    // The second round starts from the old executable again, not from the build the first round
    // installed. Rewriting the contents leaves the 0750 mode in place.
    write_file(target_, old_executable);

    update_service service(settings());
    auto descriptor = service.check();
    ASSERT_TRUE(descriptor) << descriptor.error();
    ASSERT_TRUE(descriptor.value().is_object());
    EXPECT_EQ(descriptor.value()["version"], "0.7.0");
    EXPECT_EQ(descriptor.value()["currentVersion"], "0.6.2");
    EXPECT_EQ(descriptor.value()["date"], "2026-12-01T10:00:00Z");
    EXPECT_EQ(descriptor.value()["body"], "Yenilikler");

    // The rid from check() tells the service which offer to install, so the two calls must go to
    // the same service object.
    auto installed = service.download_and_install(descriptor.value()["rid"].get<std::int64_t>());
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(read_file(target_), payload);
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms(0750));
    EXPECT_EQ(std::distance(fs::directory_iterator(install_dir_), fs::directory_iterator{}), 1);
  }
}

TEST_F(UpdaterTest, NothingIsOfferedWhenTheFeedIsNotNewer) {
  publish_feed("0.6.2", base_url_ + "/app.bin", "c2ln");
  update_service service(settings());
  auto descriptor = service.check();
  ASSERT_TRUE(descriptor) << descriptor.error();
  // No update is a successful check with a null value, which is different from an error. Since no
  // rid was handed out, the install below has nothing to refer to.
  EXPECT_TRUE(descriptor.value().is_null());
  EXPECT_FALSE(service.download_and_install(1));
}

TEST_F(UpdaterTest, RefusesFeedsThatAreNotTrustedHttps) {
  // The feed itself is well formed and newer, so its contents give no ground for a refusal.
  publish_feed("0.7.0", base_url_ + "/app.bin", "c2ln");
  update_settings untrusted = settings();
  untrusted.ca_file.clear();  // the system's authorities know nothing of the test certificate
  EXPECT_FALSE(check_for_update(untrusted));
  update_settings plain = settings();
  plain.feed_url = "http://127.0.0.1:1/latest.json";
  EXPECT_FALSE(check_for_update(plain));
}

TEST_F(UpdaterTest, RefusesEveryBadDownloadLeavingTheExecutableAlone) {
  const std::string payload = "new build " + std::string(4000, 'n');
  const std::string sig = sign("app.bin", payload);
  struct row {
    const char* what;
    std::string url;
    std::string signature_file;
    std::string served_instead;  // replaces the signed file on the server when not empty
    const char* reason;          // a piece of the refusal's text, so each row fails for its own fault
    // 256 << 20 is 268,435,456 bytes. A row that gives no cap of its own gets this one, far above
    // the 4010-byte payload.
    std::uint64_t cap = 256ull << 20;
  };
  std::string tampered = payload;
  // Byte 100 lies in the run of n, and flipping its lowest bit turns that n into an o. The length
  // stays 4010, so the contents are the one difference.
  tampered[100] ^= 1;
  auto lines = lines_of(sig);
  lines[2] += " (edited)";
  std::string edited_comment = join_lines(lines);
  // The decoded signature line starts with two algorithm bytes and eight key id bytes. raw[4] is
  // therefore inside the key id and raw[1] is the second algorithm byte. The sign() calls in this
  // table rewrite app.bin with the same payload, so the server's copy does not change.
  std::vector<row> rows = {
      {"tampered file", "/app.bin", sig, tampered, "does not match"},
      {"wrong key id", "/app.bin", edit_signature_bytes(sig, [](std::string& raw) { raw[4] ^= 0x40; }), "",
       "another key"},
      {"tampered trusted comment", "/app.bin", edited_comment, "", "trusted comment"},
      {"unknown algorithm", "/app.bin", edit_signature_bytes(sig, [](std::string& raw) { raw[1] = 'x'; }), "",
       "unknown algorithm"},
      {"truncated signature", "/app.bin", sig.substr(0, sig.size() / 2), "", "signature"},
      {"http download", "http://", sig, "", "not HTTPS"},
      {"redirect to http", "/redirect/app.bin", sig, "", "http"},
      {"oversize with a length", "/app.bin", sig, "", "larger than allowed", 1000},
      {"oversize without a length", "/chunked/app.bin", sig, "", "larger than allowed", 1000},
      // A feed that offers an older signed build as 0.7.0: the signature names the version it was made for.
      {"signed as an older version", "/app.bin", sign("app.bin", payload, false, "version:0.5.0 file:app.bin"),
       "", "does not name version 0.7.0"},
      {"no version in the comment", "/app.bin", sign("app.bin", payload, false, "velora-crm app.bin"), "",
       "does not name version 0.7.0"},
      {"a version that only begins alike", "/app.bin", sign("app.bin", payload, false, "version:0.7.0-rc.1"),
       "", "does not name version 0.7.0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Written anew in each round, because the tampered row leaves its own bytes on the server for
    // the next one.
    write_file(served_ / "app.bin", r.served_instead.empty() ? payload : r.served_instead);
    std::string url = r.url == "http://"
                          ? "http://127.0.0.1:" + base_url_.substr(base_url_.rfind(':') + 1) + "/app.bin"
                          : base_url_ + r.url;
    publish_feed("0.7.0", url, base64(r.signature_file));
    update_settings s = settings();
    s.max_download_bytes = r.cap;
    update_service service(s);
    auto descriptor = service.check();
    // The check has to succeed in every row, since these faults are to be found at the download. A
    // failure here would mean the row never reached the step it is about.
    ASSERT_TRUE(descriptor && descriptor.value().is_object());
    auto installed = service.download_and_install(descriptor.value()["rid"].get<std::int64_t>());
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find(r.reason), std::string::npos) << installed.error();
    expect_target_unchanged();
  }
  // The same signature and file pass once nothing is wrong, so each refusal above is the one fault's.
  write_file(served_ / "app.bin", payload);
  // The chunked path is used here, so a download without a length is shown to work when it stays
  // under the cap.
  publish_feed("0.7.0", base_url_ + "/chunked/app.bin", base64(sig));
  update_service service(settings());
  auto descriptor = service.check();
  ASSERT_TRUE(descriptor && descriptor.value().is_object());
  auto installed = service.download_and_install(descriptor.value()["rid"].get<std::int64_t>());
  EXPECT_TRUE(installed) << installed.error();
}

// Whatever the feed said at the check, nothing that is not newer than the running version is installed.
TEST_F(UpdaterTest, NeverInstallsAVersionThatIsNotNewer) {
  const std::string payload = "same build " + std::string(1000, 's');
  for (const char* version : {"0.6.2", "0.6.1", "0.6.2-rc.1"}) {
    SCOPED_TRACE(version);
    // The offer is filled in by hand and goes straight to install_update, past the comparison made
    // when a feed is parsed. The install step therefore has to compare the versions itself.
    update_offer offer;
    offer.version = version;
    offer.current_version = "0.6.2";
    offer.url = base_url_ + "/same.bin";
    // The signature is valid and names the same version as the offer, which leaves the version's
    // age as the ground for refusal.
    offer.signature = base64(sign("same.bin", payload, false, std::string("version:") + version));
    auto installed = install_update(settings(), offer);
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find("is not newer than 0.6.2"), std::string::npos) << installed.error();
    expect_target_unchanged();
  }
}

TEST_F(UpdaterTest, ThePageChecksAndInstallsThroughTheBridge) {
  // The grant lets the local origin in window "main" call the two commands.
  auto grant = velora_crm_lib::grant::parse_command_grant(R"({"allowed": {
      "plugin:updater|check": [{"origin": "local", "windows": ["main"], "webviews": []}],
      "plugin:updater|download_and_install": [{"origin": "local", "windows": ["main"], "webviews": []}]},
    "denied": {}, "scopes": {}, "globalScopes": {}})");
  ASSERT_TRUE(grant) << grant.error();
  velora_crm_lib::bridge::command_router router(grant.value());
  // One service stands behind both commands, so the rid that the check returns is still known when
  // the install command arrives.
  register_update_commands(router, std::make_shared<update_service>(settings()));

  const std::string payload = "bridge build " + std::string(2000, 'b');
  publish_feed("0.7.0", base_url_ + "/bridge.bin", base64(sign("bridge.bin", payload)));
  auto descriptor = bridge_harness::call(router, "plugin:updater|check", nlohmann::json::object());
  ASSERT_TRUE(descriptor) << descriptor.error();
  EXPECT_EQ(descriptor.value()["version"], "0.7.0");

  // A missing rid and a rid sent as text are both refused by the argument check, which names the
  // argument. The number 999 further down has the right type but belongs to no offer.
  for (const nlohmann::json& bad : {nlohmann::json::object(), nlohmann::json{{"rid", "1"}}}) {
    auto refused = bridge_harness::call(router, "plugin:updater|download_and_install", bad);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("invalid args `rid`"), std::string::npos) << refused.error();
  }
  auto unknown = bridge_harness::call(router, "plugin:updater|download_and_install", {{"rid", 999}});
  EXPECT_FALSE(unknown);
  expect_target_unchanged();

  // The refused calls before this must not have used up the offer: its rid still installs.
  auto installed = bridge_harness::call(router, "plugin:updater|download_and_install",
                                        {{"rid", descriptor.value()["rid"]}});
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(installed.value().is_null());
  EXPECT_EQ(read_file(target_), payload);
}

TEST(MinisignSignature, RejectsAMalformedPublicKey) {
  std::vector<std::uint8_t> data = {1, 2, 3};
  // A bad key has to come back as a failed result and not as an exception. The data and the
  // signature stay the same in each round, so the key is what varies.
  for (const char* key : {"", "not base64!", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldRCg=="})
    EXPECT_FALSE(verify_minisign(data, "", key)) << key;
}

}  // namespace
