// The glob rules of the grant's patterns and the path rules of the file service.
#include <gtest/gtest.h>

#include <fstream>

#include "bridge_harness.h"
#include "lib/grant/glob.h"
#include "lib/grant/path_scope.h"

namespace {

namespace fs = std::filesystem;
using namespace velora_crm_lib::grant;
using bridge_harness::temp_folder;

// Shared by both tables below; in the text patterns the path field holds a window name or a URL
// instead of a file path.
struct glob_case {
  const char* pattern;
  const char* path;
  bool matches;
};

TEST(Glob, PathPatterns) {
  const glob_case cases[] = {
      {"/d/gelen/*", "/d/gelen/a.md", true},
      {"/d/gelen/*", "/d/gelen", false},
      {"/d/gelen/*", "/d/gelen/sub/a.md", false},    // "*" never crosses a "/"
      {"/d/gelen/*", "/d/gelen/.hidden.md", false},  // nor matches a leading dot
      {"/d/gelen/.*", "/d/gelen/.hidden.md", true},
      {"/d/gelen/*.md", "/d/gelen/a.md", true},
      {"/d/gelen/*.md", "/d/gelen/a.txt", false},
      {"/d/g?len", "/d/gelen", true},
      {"/d/**", "/d", true},
      {"/d/**", "/d/a/b/c", true},
      {"/d/**", "/d/a/.git/c", false},
      {"/d/**/c", "/d/a/b/c", true},
      {"/d/**/c", "/d/c", true},
      {"/d/**/c", "/d/a/b/x", false},
      {"/d/data-backup.json", "/d/data-backup.json", true},
      {"/d/data-backup.json", "/d/data-backup.json.tmp", false},
      {"/d/\\*", "/d/*", true},
      {"/d/\\*", "/d/x", false},
      {"d/*", "/d/x", false},  // both sides must be absolute
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match_path(c.pattern, c.path), c.matches) << c.pattern << " vs " << c.path;
  }
}

TEST(Glob, TextPatternsForWindowsAndUrls) {
  const glob_case cases[] = {
      {"main", "main", true},
      {"main", "main2", false},
      {"https://*", "https://example.com/a/b?c", true},
      {"http://*", "https://example.com", false},
      {"mailto:*", "mailto:a@b.c", true},
      {"tel:*", "file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match_text(c.pattern, c.path), c.matches) << c.pattern << " vs " << c.path;
  }
}

TEST(Glob, EscapedFolderMatchesOnlyItself) {
  // The name holds a star, a question mark, brackets, braces and a final backslash. Left
  // unescaped, that backslash would apply to the "/" that follows it in the joined pattern.
  const std::string folder = "/home/u/we*ird?[1]{x}\\";
  const std::string pattern = glob_escape(folder) + "/gelen/*";
  EXPECT_TRUE(glob_match_path(pattern, folder + "/gelen/a.md"));
  EXPECT_FALSE(glob_match_path(pattern, "/home/u/weXXirdZ1/gelen/a.md"));
  EXPECT_FALSE(glob_match_path(pattern, "/home/u/we/ird?[1]{x}\\/gelen/a.md"));
}

class PathRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder may itself be reached through a link. The expected paths are compared
    // with resolved ones, so root has to be canonical from the start.
    root = fs::canonical(temp.path());
    app = root / "app";
    fs::create_directories(app / "gelen" / "hatali");
    fs::create_directories(root / "outside");
    std::ofstream(app / "gelen" / "a.md") << "a";
    std::ofstream(app / "gelen" / ".hidden.md") << "h";
    std::ofstream(root / "outside" / "secret.txt") << "s";
    // Three links for three rules: one to a file outside the app folder, one to a target that does
    // not exist, and one to a folder outside.
    fs::create_symlink(root / "outside" / "secret.txt", app / "gelen" / "link-out.md");
    fs::create_symlink(root / "nowhere", app / "gelen" / "dangling.md");
    fs::create_symlink(root / "outside", app / "gelen" / "dir-link");
  }

  // Takes a request through the whole chain: the grant gives the command's scopes, the path is
  // resolved against the canonical app folder, and the scopes and picked paths decide. False may
  // come from a failed resolve or from the scopes, so it does not tell which step refused. The
  // command itself must be in the test grant, or the expectation on the scopes fails.
  bool allowed(const char* command, const std::string& requested, const picked_paths& picked = {}) {
    auto from = bridge_harness::app_page();
    auto scopes = check_command(grant, command, from);
    EXPECT_TRUE(scopes.ok()) << command;
    auto base = canonical_app_data(app);
    auto resolved = resolve_request_path(base.value(), requested);
    return resolved.ok() && path_allowed(scopes.value(), base.value(), picked, resolved.value());
  }

  temp_folder temp;
  fs::path root;
  fs::path app;
  command_grant grant = bridge_harness::test_grant();
};

TEST_F(PathRules, ResolvesToPlainCanonicalForm) {
  struct resolve_case {
    std::string requested;
    std::string expected;  // relative to root; empty: refused
  };
  // The last entry of a path keeps its own name even when it is a link, so "gelen/link-out.md"
  // stays inside the app folder, while "gelen/dir-link/a.md" becomes "outside/a.md" because a
  // folder on the way is followed. Any ".." is refused, even where the result would stay inside.
  // The NUL case passes its length of 11, since a plain literal would end at the NUL and test
  // "gelen/a" instead.
  const resolve_case cases[] = {
      {"gelen/a.md", "app/gelen/a.md"},
      {"./gelen/./a.md", "app/gelen/a.md"},
      {"gelen/", "app/gelen"},
      {"gelen//x/new.md", "app/gelen/x/new.md"},     // the missing tail is kept as given
      {"gelen/link-out.md", "app/gelen/link-out.md"},  // the entry's own name is never followed…
      {"gelen/dangling.md", "app/gelen/dangling.md"},
      {"gelen/dir-link/a.md", "outside/a.md"},         // …the folders on the way are
      {".", "app"},
      {"gelen/../data-backup.json", ""},
      {"..", ""},
      {"gelen/dangling.md/x", ""},
      {"", ""},
      {std::string("gelen/a\0.md", 11), ""},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_request_path(app, c.requested);
    if (c.expected.empty()) {
      EXPECT_FALSE(resolved.ok()) << c.requested;
    } else {
      // Stops the test here on a refusal, before value() is read from a result that holds an
      // error.
      ASSERT_TRUE(resolved.ok()) << c.requested << ": " << resolved.error();
      EXPECT_EQ(resolved.value(), root / c.expected) << c.requested;
    }
  }
  // An absolute request ignores the base folder and loses its trailing slash; resolving does not
  // judge whether the place is allowed, that is left to the scopes.
  EXPECT_EQ(resolve_request_path(app, (root / "outside").string() + "/").value(), root / "outside");
}

TEST_F(PathRules, GrantScopesDecide) {
  struct scope_case {
    const char* command;
    std::string path;
    bool allowed;
  };
  // The scopes see the resolved path: "gelen/dir-link/secret.txt" is refused because it has become
  // "outside/secret.txt". "gelen/../data-backup.json" fails earlier, in the resolve, although
  // "data-backup.json" itself may be read.
  const scope_case cases[] = {
      {"plugin:fs|read_dir", "gelen", true},
      {"plugin:fs|read_dir", ".", false},  // the folder itself is not listed
      {"plugin:fs|read_dir", "gelen/hatali", false},
      {"plugin:fs|stat", "gelen/a.md", true},
      {"plugin:fs|stat", "gelen/.hidden.md", false},
      {"plugin:fs|read_text_file", "gelen/a.md", true},
      {"plugin:fs|read_text_file", "gelen/link-out.md", true},  // by its name; the file service refuses the link
      {"plugin:fs|read_text_file", "gelen/dir-link/secret.txt", false},
      {"plugin:fs|read_text_file", (root / "outside/secret.txt").string(), false},
      {"plugin:fs|read_text_file", (app / "gelen/a.md").string(), true},  // absolute is taken as it comes
      {"plugin:fs|read_text_file", "data-backup.json", true},
      {"plugin:fs|read_text_file", "gelen/../data-backup.json", false},
      {"plugin:fs|mkdir", ".", true},
      {"plugin:fs|mkdir", "gelen/hatali", true},
      {"plugin:fs|mkdir", "gelen/other", false},
      {"plugin:fs|rename", "gelen/hatali/a.md", true},
      {"plugin:fs|rename", "a.md", false},
      {"plugin:fs|write_text_file", "paylasim.json.tmp", true},
      {"plugin:fs|write_text_file", "paylasim.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allowed(c.command, c.path), c.allowed) << c.command << " " << c.path;
}

TEST_F(PathRules, DenyPatternWinsOverAllowAndPickedPaths) {
  picked_paths picked;
  // The picked path is exactly the file asked for, so the refusal cannot come from a missing pick.
  picked.add(app / "gelen" / "a.md");
  EXPECT_FALSE(allowed("plugin:fs|write_text_file", "gelen/a.md", picked));
}

TEST_F(PathRules, PickedPathIsAllowedForTheRestOfTheRun) {
  const fs::path chosen = root / "outside" / "export.md";
  picked_paths picked;
  // Refused before the pick, which shows that the pick alone opens the path afterwards.
  EXPECT_FALSE(allowed("plugin:fs|write_text_file", chosen.string(), picked));
  // The file does not exist yet; resolving keeps the missing name, so the path stored here equals
  // the one each later request resolves to, also once the file has been created.
  picked.add(resolve_request_path("/", chosen.string()).value());
  EXPECT_TRUE(allowed("plugin:fs|write_text_file", chosen.string(), picked));
  std::ofstream(chosen) << "first export";
  EXPECT_TRUE(allowed("plugin:fs|write_text_file", chosen.string(), picked));  // second export, same file
  // A pick covers that one file and not its neighbours in the same folder.
  EXPECT_FALSE(allowed("plugin:fs|write_text_file", (root / "outside" / "other.md").string(), picked));
}

TEST_F(PathRules, AppDataThroughLinkOrWithGlobCharacters) {
  // Reached through a link: patterns are built from the canonical folder, so both spellings agree.
  fs::create_symlink(app, root / "app-link");
  auto base = canonical_app_data(root / "app-link");
  ASSERT_TRUE(base.ok());
  EXPECT_EQ(base.value(), app);

  // A "*" in the folder's own name must not widen the grant to its siblings.
  const fs::path starred = root / "a*b";
  fs::create_directories(starred / "gelen");
  fs::create_directories(root / "aXb" / "gelen");
  // The same scopes are checked against a base folder named "a*b". If its star were put into the
  // pattern as a wildcard, "aXb/gelen" would match too and the second check would fail.
  auto scopes = check_command(grant, "plugin:fs|read_dir", bridge_harness::app_page()).value();
  picked_paths none;
  EXPECT_TRUE(path_allowed(scopes, starred, none, starred / "gelen"));
  EXPECT_FALSE(path_allowed(scopes, starred, none, root / "aXb" / "gelen"));
}

TEST_F(PathRules, FirstStartBeforeTheFolderExists) {
  // Two levels are missing here. Both the app folder and "." must still resolve, because mkdir on
  // "." is how the first start creates the folder.
  const fs::path fresh = root / "not-yet" / "app";
  auto base = canonical_app_data(fresh);
  ASSERT_TRUE(base.ok());
  auto scopes = check_command(grant, "plugin:fs|mkdir", bridge_harness::app_page()).value();
  auto resolved = resolve_request_path(base.value(), ".");
  ASSERT_TRUE(resolved.ok());
  EXPECT_TRUE(path_allowed(scopes, base.value(), picked_paths{}, resolved.value()));
}

}  // namespace
