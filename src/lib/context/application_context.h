#pragma once
// The one record in which the compiled-in configuration travels to the window shell, together with the
// front-end files, the default window icon and the command grant.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "lib/assets/asset_table.h"
#include "lib/config/compiled_config.h"
#include "lib/context/app_page.h"

namespace velora_crm_lib {

struct semantic_version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build;
};

// MAJOR.MINOR.PATCH with optional "-pre" and "+build" parts; numbers without leading zeros.
result<semantic_version> parse_semantic_version(std::string_view text);

struct update_settings {
  std::vector<std::string> endpoints;  // exactly one HTTPS address ending in /latest.json
  std::string pubkey;                  // Base64 of a minisign public-key file
};

struct application_config {
  std::string product_title;
  std::string version_text;
  semantic_version version;
  std::string identifier;
  std::vector<config::window_settings> windows;
  std::string dev_url;  // parsed when the record is built; only development builds would use it
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  nlohmann::json service_settings;  // {"updater": {...}}
  update_settings updater;
  bool private_window_system_interfaces = false;
  bool page_global_scripts = false;
  // Sent with every page response. No extra headers, no file protocol: the build refuses to compile one in.
  std::string content_security_policy;

  const config::window_settings* window(std::string_view label) const;
};

struct package_info {
  std::string name;
  semantic_version version;
  std::string version_text;
  std::vector<std::string> authors;
  std::string description;
  std::string slug;
};

// 32x32 8-bit RGBA, borrowed from the executable's constant data.
struct window_icon {
  std::span<const unsigned char> rgba;
  int width = 0;
  int height = 0;
};

// What the grant check needs: the compiled-in grant of window main, raw and parsed.
struct command_grant_source {
  std::string_view raw_json;
  nlohmann::json parsed;
};

struct application_context {
  application_config config;
  package_info package;
  window_icon default_window_icon;
  command_grant_source grant;
  std::string main_window_label{velora_crm_lib::main_window_label};
  std::string app_origin{velora_crm_lib::app_origin};
  assets::embedded_asset_table assets;
};

// Builds the context from the compiled-in constants; fails only when one of them does not parse.
result<application_context> build_application_context(const config::compiled_config& compiled,
                                                      assets::embedded_asset_table assets);

}  // namespace velora_crm_lib
