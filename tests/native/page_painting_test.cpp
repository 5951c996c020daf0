// Which painting the shell asks the web engine for, from the machine's DRM folder and the user's environment.

#include "lib/shell/page_painting.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using velora_crm_lib::choose_page_painting;
using velora_crm_lib::lacks_render_node;

namespace {

namespace fs = std::filesystem;

// A DRM folder of its own for each test, holding the given device names.
class DriFolder {
 public:
  // mkdtemp replaces the six X's inside the string it is given and returns a pointer into it, so
  // the pattern must be a writable local; path_ then keeps its own copy.
  explicit DriFolder(const std::vector<std::string>& devices) {
    std::string pattern = (fs::temp_directory_path() / "velora-dri-XXXXXX").string();
    path_ = g_mkdtemp(pattern.data());
    // The entries are plain files of one zero byte, not device nodes, so a case can differ from
    // another only in the names it lists.
    for (const auto& name : devices) std::ofstream(fs::path(path_) / name).put('\0');
  }
  ~DriFolder() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Keeps the variable as the test found it.
class PaintingVariable {
 public:
  PaintingVariable() {
    // An unset variable leaves saved_ empty, while one set to an empty text is saved as that text,
    // so the destructor can restore either state exactly.
    if (const char* value = g_getenv(velora_crm_lib::cpu_painting_variable)) saved_ = value;
  }
  ~PaintingVariable() {
    if (saved_) g_setenv(velora_crm_lib::cpu_painting_variable, saved_->c_str(), TRUE);
    else g_unsetenv(velora_crm_lib::cpu_painting_variable);
  }
  static std::optional<std::string> now() {
    const char* value = g_getenv(velora_crm_lib::cpu_painting_variable);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  std::optional<std::string> saved_;
};

TEST(PagePainting, FindsARenderNodeOnlyByItsName) {
  struct folder_case {
    const char* what;
    std::vector<std::string> devices;
    bool lacks;
  };
  const folder_case cases[] = {
      {"an empty folder", {}, true},
      {"a display card alone (no GPU the engine can render with)", {"card0"}, true},
      {"a render node beside the card", {"card0", "renderD128"}, false},
      {"a second GPU's render node alone", {"renderD129"}, false},
  };
  for (const auto& c : cases) {
    DriFolder folder(c.devices);
    EXPECT_EQ(lacks_render_node(folder.path()), c.lacks) << c.what;
  }
  // A missing folder must give the same answer as an empty one: no render node.
  EXPECT_TRUE(lacks_render_node("/nonexistent/velora-dri")) << "a machine without the folder";
}

TEST(PagePainting, AsksForCpuPaintingWithoutARenderNodeAndKeepsTheUsersChoice) {
  struct choice_case {
    const char* what;
    std::vector<std::string> devices;
    // In both fields nullopt means that the variable is unset, which is a different state from
    // "0".
    std::optional<std::string> before;
    std::optional<std::string> after;
  };
  const choice_case cases[] = {
      {"no render node", {"card0"}, std::nullopt, "1"},
      {"a render node: the engine's own choice", {"card0", "renderD128"}, std::nullopt, std::nullopt},
      {"no render node, the user asked for GPU painting", {}, "0", "0"},
      {"a render node, the user asked for CPU painting", {"renderD128"}, "1", "1"},
  };
  for (const auto& c : cases) {
    // Built before the variable is touched and destroyed at the end of each round, so no case
    // leaks its setting into the next one or into other tests.
    PaintingVariable kept;
    if (c.before) g_setenv(velora_crm_lib::cpu_painting_variable, c.before->c_str(), TRUE);
    else g_unsetenv(velora_crm_lib::cpu_painting_variable);
    DriFolder folder(c.devices);
    choose_page_painting(folder.path());
    // With no devices and "0" set beforehand the result stays "0"; the same lack of a render node
    // gives "1" only when the variable was unset.
    EXPECT_EQ(PaintingVariable::now(), c.after) << c.what;
  }
}

}  // namespace
