/*
 * Turns the compiled-in configuration into one application_context and stops at the first value
 * that is malformed. Both version texts go through parse_semantic_version, which leans on the two
 * checkers for numbers and dotted identifiers. The std::string fields hold copies, but the raw
 * grant text and the icon pixels are only borrowed, so their storage must outlive the context.
 */
#include "lib/context/application_context.h"

#include <glib.h>

#include <charconv>

namespace velora_crm_lib {

namespace {

// "0" and "10" pass, "01" and an empty text do not. For an unsigned target from_chars takes no
// sign, and it reports a value beyond 64 bits through ec; the end test refuses leftovers such as
// "3x".
bool parse_number(std::string_view text, std::uint64_t& out) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing dot gets one more turn: for "a." start becomes 2,
  // the size, and the empty last part is refused.
  while (start <= text.size()) {
    const auto dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!g_ascii_isalnum(c) && c != '-') return false;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

std::vector<std::string> strings_of(std::span<const std::string_view> items) {
  return {items.begin(), items.end()};
}

}  // namespace

result<semantic_version> parse_semantic_version(std::string_view text) {
  semantic_version v;
  std::string_view core = text;
  // The build part is cut off first because it may itself hold a dash: "1.2.3+a-b" has build "a-b"
  // and no pre-release.
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    v.build = std::string(core.substr(plus + 1));
    if (!valid_identifiers(v.build))
      return make_error("invalid build metadata in version " + std::string(text));
    core = core.substr(0, plus);
  }
  // Only the first dash separates, so "1.0.0-rc-1" has pre-release "rc-1".
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(core.substr(dash + 1));
    if (!valid_identifiers(v.pre_release))
      return make_error("invalid pre-release in version " + std::string(text));
    core = core.substr(0, dash);
  }
  const auto first = core.find('.');
  const auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
  if (second == std::string_view::npos || !parse_number(core.substr(0, first), v.major) ||
      !parse_number(core.substr(first + 1, second - first - 1), v.minor) ||
      !parse_number(core.substr(second + 1), v.patch)) {
    return make_error("invalid version " + std::string(text));
  }
  return v;
}

// The first window with the label wins. The pointer leads into windows, so it must not be kept
// across a change to that list.
const config::window_settings* application_config::window(std::string_view label) const {
  for (const auto& w : windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

result<application_context> build_application_context(const config::compiled_config& compiled,
                                                      assets::embedded_asset_table assets) {
  application_context ctx;
  application_config& cfg = ctx.config;
  cfg.product_title = compiled.product_title;
  cfg.version_text = compiled.version;
  cfg.identifier = compiled.identifier;
  cfg.windows.assign(compiled.windows.begin(), compiled.windows.end());

  auto version = parse_semantic_version(compiled.version);
  if (!version) return make_error(version.error());
  cfg.version = version.value();

  g_autoptr(GError) uri_error = nullptr;
  // The parsed address serves only as a check; dev_url keeps the text as written.
  g_autoptr(GUri) dev_uri = g_uri_parse(std::string(compiled.dev_url).c_str(), G_URI_FLAGS_NONE, &uri_error);
  if (!dev_uri) return make_error("invalid development address: " + std::string(uri_error->message));
  cfg.dev_url = compiled.dev_url;
  cfg.frontend_dist = compiled.frontend_dist;
  cfg.bundle_icons = strings_of(compiled.bundle_icons);

  cfg.service_settings = nlohmann::json::object();
  // With exceptions turned off, malformed JSON comes back as a discarded value, which has to be
  // caught before it is stored.
  auto updater = nlohmann::json::parse(compiled.updater_settings_json, nullptr, false);
  if (updater.is_discarded()) return make_error("invalid update settings");
  cfg.service_settings["updater"] = std::move(updater);
  cfg.updater.endpoints = strings_of(compiled.update_endpoints);
  cfg.updater.pubkey = compiled.update_pubkey;
  cfg.private_window_system_interfaces = compiled.private_window_system_interfaces;
  cfg.page_global_scripts = compiled.page_global_scripts;
  cfg.content_security_policy = compiled.content_security_policy;

  package_info& pkg = ctx.package;
  pkg.name = compiled.package_name;
  pkg.version_text = compiled.package_version;
  auto pkg_version = parse_semantic_version(compiled.package_version);
  if (!pkg_version) return make_error(pkg_version.error());
  pkg.version = pkg_version.value();
  pkg.authors = strings_of(compiled.package_authors);
  pkg.description = compiled.package_description;
  pkg.slug = compiled.package_slug;

  ctx.grant.raw_json = compiled.grant_json;
  ctx.grant.parsed = nlohmann::json::parse(compiled.grant_json, nullptr, false);
  if (ctx.grant.parsed.is_discarded() || !ctx.grant.parsed.is_object()) {
    return make_error("invalid command grant");
  }

  ctx.default_window_icon = window_icon{compiled.icon_rgba, compiled.icon_width, compiled.icon_height};
  // Four bytes a pixel: a 32x32 icon needs 32 * 32 * 4 = 4096 bytes.
  if (compiled.icon_rgba.size() != static_cast<std::size_t>(compiled.icon_width * compiled.icon_height * 4)) {
    return make_error("default window icon has the wrong size");
  }
  ctx.assets = assets;
  return ctx;
}

}  // namespace velora_crm_lib
