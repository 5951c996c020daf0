/*
 * Lets a test treat the router's asynchronous replies as ordinary return values. A test builds a
 * router from the parsed grant, then call dispatches one command as the app's page and turns the
 * GLib main loop until the reply arrives or the time runs out. The outcome, including a missing
 * reply, comes back as one result value that error_of flattens to text for comparison. Since call
 * runs the default main context itself, tests use it from the thread that owns that context.
 */
#pragma once
// Shared by the bridge, grant and services suites: a small grant like the app's own, a temporary
// application-data folder and a synchronous way to call the router.

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "lib/bridge/dispatch.h"
#include "lib/grant/command_grant.h"

namespace bridge_harness {

namespace fs = std::filesystem;
using velora_crm_lib::bridge::reply_value;

// The fs scopes and the opener's global scope as window main has them, plus one denied command.
inline const char* test_grant_json = R"({
  "allowed": {
    "plugin:app|version": [{"origin": "local", "windows": ["main"], "webviews": []}],
    "plugin:biometric|is_available": [{"origin": "local", "windows": ["main"], "webviews": []}],
    "plugin:menu|new": [{"origin": "local", "windows": ["main"], "webviews": []}],
    "plugin:event|emit": [{"origin": "local", "windows": ["main"], "webviews": []}],
    "plugin:opener|open_url": [{"origin": "local", "windows": ["main"], "webviews": []}],
    "plugin:fs|read_dir": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 1}],
    "plugin:fs|stat": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 2}],
    "plugin:fs|remove": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 3}],
    "plugin:fs|rename": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 4}],
    "plugin:fs|mkdir": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 5}],
    "plugin:fs|read_text_file": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 6}],
    "plugin:fs|write_text_file": [{"origin": "local", "windows": ["main"], "webviews": [], "scope": 7}]
  },
  "denied": {"plugin:event|emit": [{"origin": "local", "windows": ["*"], "webviews": []}]},
  "scopes": {
    "1": {"allow": [{"path": "$APPDATA/gelen"}], "deny": []},
    "2": {"allow": [{"path": "$APPDATA/gelen/*"}], "deny": []},
    "3": {"allow": [{"path": "$APPDATA/gelen/*"}, {"path": "$APPDATA/paylasim.json"}], "deny": []},
    "4": {"allow": [{"path": "$APPDATA/data-backup.json"}, {"path": "$APPDATA/data-backup.json.part"}, {"path": "$APPDATA/gelen/*"}, {"path": "$APPDATA/gelen/hatali/*"}, {"path": "$APPDATA/paylasim.json"}, {"path": "$APPDATA/paylasim.json.tmp"}], "deny": []},
    "5": {"allow": [{"path": "$APPDATA"}, {"path": "$APPDATA/gelen"}, {"path": "$APPDATA/gelen/hatali"}], "deny": []},
    "6": {"allow": [{"path": "$APPDATA/data-backup.json"}, {"path": "$APPDATA/gelen/*"}], "deny": []},
    "7": {"allow": [{"path": "$APPDATA/data-backup.json"}, {"path": "$APPDATA/data-backup.json.part", "append": true}, {"path": "$APPDATA/paylasim.json.tmp"}], "deny": [{"path": "$APPDATA/gelen/**"}]}
  },
  "globalScopes": {
    "opener": {"allow": [{"url": "mailto:*"}, {"url": "tel:*"}, {"url": "http://*"}, {"url": "https://*"}], "deny": []}
  }
})";

// A grant that does not parse marks the test as failed but still returns an empty grant, so the
// caller can go on. The fatal ASSERT form is not available in a function that returns a value.
inline velora_crm_lib::grant::command_grant test_grant() {
  auto grant = velora_crm_lib::grant::parse_command_grant(test_grant_json);
  EXPECT_TRUE(grant.ok()) << (grant.ok() ? "" : grant.error());
  return grant.ok() ? grant.value() : velora_crm_lib::grant::command_grant{};
}

// This window and address match the entries in the grant above, which name window main and the
// local origin.
inline velora_crm_lib::grant::caller app_page() {
  return velora_crm_lib::bridge::page_caller("main", "velora://localhost/index.html");
}

// Sends one call and waits (on the default main context, up to a few seconds) for its reply.
inline reply_value call(const velora_crm_lib::bridge::command_router& router, const std::string& name,
                        nlohmann::json args, const velora_crm_lib::grant::caller& from = app_page()) {
  // Stays empty until the reply handler fills it, which tells "no reply yet" apart from a reply
  // holding null or an error.
  std::optional<reply_value> got;
  router.dispatch(from, name, std::move(args),
                  velora_crm_lib::bridge::reply_handle([&](reply_value v) { got.emplace(std::move(v)); }));
  // The loop polls without blocking: a blocking iteration could sleep past the deadline when no
  // event ever arrives. The steady clock keeps the limit independent of changes to the system
  // time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!got && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  // A command that never answers becomes an ordinary error, so the test fails with a readable text
  // instead of hanging.
  if (!got) return velora_crm_lib::make_error("test: no reply");
  return std::move(*got);
}

// A success is wrapped instead of read as an error, so a comparison with an expected error text
// fails and shows the value: a reply of "0.6.2" reads <ok: "0.6.2">.
inline std::string error_of(const reply_value& r) {
  return r.ok() ? "<ok: " + r.value().dump() + ">" : r.error();
}

// A fresh folder below the system's temporary folder, removed again at the end of the test.
class temp_folder {
 public:
  temp_folder() {
    // g_mkdtemp replaces the six X characters in place, so it needs a writable buffer. The pointer
    // it returns is that same buffer, and path_ takes its own copy before pattern goes out of
    // scope.
    std::string pattern = (fs::temp_directory_path() / "velora-test-XXXXXX").string();
    path_ = ::g_mkdtemp(pattern.data());
  }
  ~temp_folder() {
    // The overload with an error code does not report a failed removal by throwing, which would
    // end the program if it escaped the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Two objects with the same path would both delete the folder, the first one while the other is
  // still using it.
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace bridge_harness
