/*
 * Checks how the data folders of the app and of the tool server follow from environment variables.
 * Each table row builds a fake environment, hands it to both functions and compares the resulting
 * paths as text. The two agree except where VELORA_DATA_DIR is set, which only the tool server
 * follows.
 */
#include "common/app_paths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using velora_crm_lib::app_data_dir;
using velora_crm_lib::tool_server_data_dir;

// The map is moved into the returned function, so the lookup doesn't depend on the caller's copy.
// An unset name gives nullopt and an empty value gives "", a difference the empty override case
// relies on.
velora_crm_lib::env_lookup fake_env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

struct path_case {
  const char* label;
  std::map<std::string, std::string> env;
  std::string app_data;
  std::string tool_server;
};

TEST(AppPaths, BothSidesFindTheFolder) {
  const path_case cases[] = {
      {"xdg wins over home", {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}}, "/x/dev.norvik.velora", "/x/dev.norvik.velora"},
      {"home default", {{"HOME", "/h"}}, "/h/.local/share/dev.norvik.velora", "/h/.local/share/dev.norvik.velora"},
      {"relative xdg ignored", {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}}, "/h/.local/share/dev.norvik.velora",
       "/h/.local/share/dev.norvik.velora"},
      {"no home: relative", {}, ".local/share/dev.norvik.velora", ".local/share/dev.norvik.velora"},
      {"override used unchanged", {{"HOME", "/h"}, {"VELORA_DATA_DIR", " /d "}}, "/h/.local/share/dev.norvik.velora",
       " /d "},
      {"empty override is the working folder", {{"HOME", "/h"}, {"VELORA_DATA_DIR", ""}},
       "/h/.local/share/dev.norvik.velora", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto env = fake_env(c.env);
    // Compared as strings, so that the spaces in " /d " and an empty path count exactly.
    EXPECT_EQ(app_data_dir(env).string(), c.app_data);
    EXPECT_EQ(tool_server_data_dir(env).string(), c.tool_server);
  }
}

}  // namespace
