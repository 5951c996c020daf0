// The whole command table of window main, as the shell builds it: every command settles every call.
#include "lib/commands/command_table.h"

#include <gtest/gtest.h>

#include <set>

#include "bridge_harness.h"
#include "lib/assets/asset_table.h"
#include "lib/config/compiled_config.h"

namespace {

using namespace velora_crm_lib;
using bridge_harness::call;
using bridge_harness::error_of;
using nlohmann::json;

std::shared_ptr<const bridge::command_router> real_table() {
  static const application_context ctx =
      build_application_context(config::compiled_configuration(), assets::compiled_asset_table()).value();
  auto router = commands::build_command_router(ctx, nullptr);
  EXPECT_TRUE(router.ok());
  return router.value();
}

// Arguments of a wrong type, nested or not, are refused with a plain-text argument error by every command
// that reads arguments; none is left pending, none runs. The commands without arguments ignore what they are
// sent (and some would quit, restart or go to the network), so they are only named here.
TEST(CommandTable, EveryCommandRefusesWrongTypedArguments) {
  const std::set<std::string> without_arguments = {"app_data_folder",
                                                   "clipboard_image",
                                                   "mcp_command",
                                                   "plugin:app|version",
                                                   "plugin:autostart|disable",
                                                   "plugin:autostart|enable",
                                                   "plugin:autostart|is_enabled",
                                                   "plugin:biometric|is_available",
                                                   "plugin:process|restart",
                                                   "plugin:updater|check",
                                                   "plugin:window|internal_toggle_maximize",
                                                   "plugin:window|start_dragging"};
  const json nested = {{"nested", json::array({1, json::object({{"deeper", nullptr}})})}};
  json every_key_nested = json::object();
  for (const char* key :
       {"action", "cancelLabel", "code", "data", "defaultPath", "filters", "kind", "message", "newPath", "okLabel",
        "oldPath", "path", "reason", "recursive", "rid", "text", "title", "url"})
    every_key_nested[key] = nested;

  const auto table = real_table();
  int checked = 0;
  for (const std::string& name : table->command_names()) {
    if (without_arguments.count(name) != 0) continue;
    SCOPED_TRACE(name);
    for (const json& args : {every_key_nested, json::array({nested})}) {
      const auto reply = call(*table, name, args);
      ASSERT_FALSE(reply.ok()) << "answered " << reply.value().dump();
      EXPECT_EQ(reply.error().rfind("invalid args `", 0), 0u) << reply.error();
    }
    ++checked;
  }
  EXPECT_GE(checked, 14);
}

// The save dialog reads its nested filters in full before any dialog exists.
TEST(CommandTable, SaveDialogFiltersOfTheWrongShapeAreArgumentErrors) {
  const auto table = real_table();
  const json bad_filters[] = {
      json::array({42}),
      json::array({{{"name", {{"tr", "JSON"}}}, {"extensions", {"json"}}}}),
      json::array({{{"name", "JSON"}, {"extensions", "json"}}}),
      json::array({{{"name", "JSON"}, {"extensions", {"json", 7}}}}),
  };
  for (const json& filters : bad_filters) {
    SCOPED_TRACE(filters.dump());
    EXPECT_EQ(error_of(call(*table, "plugin:dialog|save",
                            {{"defaultPath", "velora-yedek.json"}, {"filters", filters}}))
                  .rfind("invalid args `filters` for command `plugin:dialog|save`: ", 0),
              0u);
  }
}

}  // namespace
