// Build-time generator: compresses the front-end folder into the embedded asset table and turns
// app.conf.json, capabilities/main.json and the 32x32 icon into C++ constants.
//
// Usage: velora_embed --config app.conf.json --grant capabilities/main.json --update-host HOST
//                     --update-pubkey BASE64 --assets-out assets.cpp --config-out config.cpp

#include <brotli/encode.h>
#include <png.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/assets/perfect_hash.h"

namespace fs = std::filesystem;
using nlohmann::json;
using velora_crm_lib::assets::displace;
using velora_crm_lib::assets::displacement;
using velora_crm_lib::assets::hash_key;
using velora_crm_lib::assets::key_hashes;

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_if_changed(const fs::path& path, const std::string& text) {
  // Unchanged output keeps its time stamp, so an unchanged front end rebuilds nothing.
  std::error_code ec;
  if (fs::exists(path, ec)) {
    if (read_file(path) == text) return;
  }
  fs::create_directories(path.parent_path());
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) fail("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}

// ---- hash and displace
// -------------------------------------------------------------------------------------

struct perfect_hash {
  std::uint64_t key = 0;
  std::vector<displacement> pairs;
  std::vector<std::size_t> slot_of_key;  // index into the input keys
};

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::optional<perfect_hash> try_hash_key(const std::vector<std::string>& keys, std::uint64_t table_key) {
  const std::size_t n = keys.size();
  const std::size_t bucket_count = (n + 4) / 5;  // about five keys a bucket
  std::vector<key_hashes> hashes;
  hashes.reserve(n);
  for (const auto& k : keys) hashes.push_back(hash_key(k, table_key));

  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % bucket_count].push_back(i);
  std::vector<std::size_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  perfect_hash result;
  result.key = table_key;
  result.pairs.assign(bucket_count, displacement{0, 0});
  std::vector<std::optional<std::size_t>> slots(n);
  std::vector<std::size_t> trial;
  for (std::size_t b : order) {
    const auto& members = buckets[b];
    if (members.empty()) continue;
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        trial.clear();
        bool ok = true;
        for (std::size_t m : members) {
          const std::size_t slot = displace(hashes[m].f1, hashes[m].f2, d1, d2) % n;
          if (slots[slot] || std::find(trial.begin(), trial.end(), slot) != trial.end()) {
            ok = false;
            break;
          }
          trial.push_back(slot);
        }
        if (!ok) continue;
        for (std::size_t i = 0; i < members.size(); ++i) slots[trial[i]] = members[i];
        result.pairs[b] = displacement{d1, d2};
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  for (const auto& s : slots) result.slot_of_key.push_back(*s);
  return result;
}

perfect_hash build_perfect_hash(const std::vector<std::string>& keys) {
  if (keys.empty()) return {};
  std::uint64_t seed = 0x76656c6f72612d31ULL;  // fixed, so the same front end gives the same table
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (auto found = try_hash_key(keys, splitmix64(seed))) return *found;
  }
  fail("no perfect hash found for the front-end files");
}

// ---- emitting C++
// ------------------------------------------------------------------------------------------

std::string cxx_string(std::string_view bytes) {
  std::string out = "\"";
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      // A printable byte right after a hex escape would extend it; escape it too then.
      if (out.size() >= 4 && out[out.size() - 4] == '\\' && out[out.size() - 3] == 'x' && std::isxdigit(c)) {
        out += "\"\"";
      }
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + "\"";
}

std::string byte_array(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 64) {
    out += "\n    " + cxx_string(bytes.substr(i, 64));
  }
  if (bytes.empty()) out = "\"\"";
  return out;
}

std::string brotli(const std::string& plain) {
  std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  if (size == 0) size = plain.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                             reinterpret_cast<const uint8_t*>(plain.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    fail("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string script_policy_hash(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

std::string generate_assets(const fs::path& dist) {
  if (!fs::is_directory(dist))
    fail("front-end folder not found: " + dist.string() + " (build the front end first)");
  std::vector<std::string> keys;
  std::map<std::string, fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(dist)) {
    if (!item.is_regular_file()) continue;
    const std::string key = "/" + fs::relative(item.path(), dist).generic_string();
    keys.push_back(key);
    files[key] = item.path();
  }
  std::sort(keys.begin(), keys.end());
  const perfect_hash ph = build_perfect_hash(keys);

  std::ostringstream out;
  out << "// Generated by tools/embed from the front-end folder. Do not edit.\n"
         "#include \"lib/assets/asset_table.h\"\n\n"
         "namespace velora_crm_lib::assets {\nnamespace {\n\n";
  std::vector<std::string> policy;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string plain = read_file(files[keys[i]]);
    if (keys[i].size() > 3 && keys[i].ends_with(".js")) policy.push_back(script_policy_hash(plain));
    out << "const unsigned char key_" << i << "[] = " << cxx_string(keys[i]) << ";\n";
    out << "const unsigned char data_" << i << "[] = " << byte_array(brotli(plain)) << ";\n\n";
  }
  out << "constexpr asset_entry entries[] = {\n";
  for (std::size_t slot = 0; slot < ph.slot_of_key.size(); ++slot) {
    const std::size_t i = ph.slot_of_key[slot];
    out << "    {key_" << i << ", sizeof key_" << i << " - 1, data_" << i << ", sizeof data_" << i
        << " - 1},\n";
  }
  if (keys.empty()) out << "    {nullptr, 0, nullptr, 0},\n";
  out << "};\n\nconstexpr displacement pairs[] = {\n";
  for (const auto& d : ph.pairs) out << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
  if (ph.pairs.empty()) out << "    {0u, 0u},\n";
  out << "};\n\nconst char* const script_hashes[] = {\n";
  for (const auto& h : policy) out << "    " << cxx_string(h) << ",\n";
  if (policy.empty()) out << "    nullptr,\n";
  out << "};\n\n}  // namespace\n\n"
         "embedded_asset_table compiled_asset_table() {\n"
         "  return embedded_asset_table{\n"
      << "      " << ph.key << "ULL,\n"
      << "      std::span<const displacement>(pairs, " << ph.pairs.size() << "),\n"
      << "      std::span<const asset_entry>(entries, " << keys.size() << "),\n"
      << "      std::span<const char* const>(script_hashes, " << policy.size() << "),\n"
      << "  };\n}\n\n}  // namespace velora_crm_lib::assets\n";
  return out.str();
}

// ---- icon
// --------------------------------------------------------------------------------------------------

struct rgba_image {
  int width = 0, height = 0;
  std::string pixels;
};

rgba_image decode_png_rgba(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string bytes = read_file(path);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    fail("cannot decode " + path.string() + ": " + image.message);
  }
  image.format = PNG_FORMAT_RGBA;
  rgba_image out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    fail("cannot decode " + path.string() + ": " + image.message);
  }
  return out;
}

// ---- configuration
// -----------------------------------------------------------------------------------------

std::string bool_text(bool b) { return b ? "true" : "false"; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  fail(std::string("not a hex digit: ") + c);
}

std::string color_initialiser(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    fail("background colour must be #RRGGBB[AA]: " + text);
  auto byte = [&](std::size_t at) { return hex_digit(text[at]) * 16 + hex_digit(text[at + 1]); };
  const int alpha = text.size() == 9 ? byte(7) : 255;
  return "{" + std::to_string(byte(1)) + ", " + std::to_string(byte(3)) + ", " + std::to_string(byte(5)) +
         ", " + std::to_string(alpha) + "}";
}

std::string string_list(const std::string& name, const std::vector<std::string>& items) {
  std::string out = "constexpr std::string_view " + name + "[] = {";
  for (const auto& s : items) out += cxx_string(s) + ", ";
  if (items.empty()) out += "\"\"";
  return out + "};\n";
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The key must be a minisign public-key file: a comment line, then a line of 56 Base64 characters.
void check_minisign_pubkey(const std::string& base64) {
  std::vector<unsigned char> file(base64.size());
  std::size_t length = 0;
  if (base64.size() != 152 ||
      sodium_base642bin(file.data(), file.size(), base64.data(), base64.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    fail("the update public key must be 152 characters of standard Base64");
  }
  const std::string text(file.begin(), file.begin() + static_cast<long>(length));
  const auto first_end = text.find('\n');
  if (first_end == std::string::npos || text.back() != '\n' || text.size() - first_end - 2 != 56) {
    fail("the update public key is not a minisign public-key file");
  }
}

std::string generate_config(const fs::path& config_path, const fs::path& grant_path, const std::string& host,
                            const std::string& pubkey) {
  const json conf = json::parse(read_file(config_path));
  const json grant = json::parse(read_file(grant_path));
  const fs::path base = config_path.parent_path();

  // The page's policy: only the app's own scripts run (no inline script, no eval), and no frame loads, so no
  // script but the app's own ever reaches the command bridge.
  const json& csp = conf.at("app").at("security").at("csp");
  if (!csp.is_string()) fail("the configuration needs a content-security policy");
  const std::string policy = csp.get<std::string>();
  for (const char* needed : {"script-src 'self';", "frame-src 'none';", "object-src 'none';"}) {
    if (policy.find(needed) == std::string::npos) fail(std::string("the content-security policy lacks ") + needed);
  }
  for (const char* refused : {"'unsafe-eval'", "script-src 'self' 'unsafe-inline'"}) {
    if (policy.find(refused) != std::string::npos) fail(std::string("the content-security policy allows ") + refused);
  }
  const auto& windows = conf.at("app").at("windows");
  if (windows.size() != 1 || windows[0].at("label") != "main")
    fail("the configuration needs exactly window main");

  json updater = conf.at("services").at("updater");
  if (host.empty() || host.find_first_of("/:@?# ") != std::string::npos) fail("bad update host: " + host);
  check_minisign_pubkey(pubkey);
  std::vector<std::string> endpoints;
  for (auto& e : updater.at("endpoints")) {
    e = replace_all(e.get<std::string>(), "@UPDATE_HOST@", host);
    if (!e.get<std::string>().starts_with("https://")) fail("update endpoints must be HTTPS");
    endpoints.push_back(e);
  }
  updater["pubkey"] = replace_all(updater.at("pubkey").get<std::string>(), "@UPDATE_PUBKEY@", pubkey);

  const auto icons = conf.at("bundle").at("icon").get<std::vector<std::string>>();
  if (icons.empty() || icons[0] != "icons/32x32.png") fail("the first bundle icon must be icons/32x32.png");
  const rgba_image icon = decode_png_rgba(base / icons[0]);
  if (icon.width != 32 || icon.height != 32) fail("icons/32x32.png must be 32x32 pixels");

  std::ostringstream out;
  out << "// Generated by tools/embed from app.conf.json and capabilities/main.json. Do not edit.\n"
         "#include \"lib/config/compiled_config.h\"\n\n"
         "namespace velora_crm_lib::config {\nnamespace {\n\n";
  out << string_list("bundle_icons", icons);
  out << string_list("update_endpoints", endpoints);
  out << string_list("package_authors", conf.at("package").at("authors").get<std::vector<std::string>>());
  out << "const unsigned char icon_rgba[] = " << byte_array(icon.pixels) << ";\n\n";

  const json& w = windows[0];
  auto flag = [&](const char* key) { return bool_text(w.at(key).get<bool>()); };
  out << "constexpr window_settings windows[] = {{\n"
      << "    .label = " << cxx_string(w.at("label").get<std::string>()) << ",\n"
      << "    .create_at_start = " << flag("create") << ",\n"
      << "    .page = " << cxx_string(w.at("url").get<std::string>()) << ",\n"
      << "    .title = " << cxx_string(w.at("title").get<std::string>()) << ",\n"
      << "    .width = " << w.at("width").get<int>() << ", .height = " << w.at("height").get<int>() << ",\n"
      << "    .min_width = " << w.at("minWidth").get<int>()
      << ", .min_height = " << w.at("minHeight").get<int>() << ",\n"
      << "    .resizable = " << flag("resizable") << ", .maximizable = " << flag("maximizable")
      << ", .minimizable = " << flag("minimizable") << ", .closable = " << flag("closable") << ",\n"
      << "    .visible = " << flag("visible") << ", .focused = " << flag("focus")
      << ", .focusable = " << flag("focusable") << ",\n"
      << "    .decorations = " << flag("decorations") << ",\n"
      << "    .title_bar_style = " << cxx_string(w.at("titleBarStyle").get<std::string>()) << ",\n"
      << "    .hidden_title = " << flag("hiddenTitle") << ",\n"
      << "    .background = " << color_initialiser(w.at("backgroundColor").get<std::string>()) << ",\n"
      << "    .transparent = " << flag("transparent") << ", .shadow = " << flag("shadow")
      << ", .drag_drop = " << flag("dragDropEnabled") << ",\n"
      << "    .fullscreen = " << flag("fullscreen") << ", .maximized = " << flag("maximized") << ",\n"
      << "    .always_on_top = " << flag("alwaysOnTop") << ", .always_on_bottom = " << flag("alwaysOnBottom")
      << ", .all_workspaces = " << flag("visibleOnAllWorkspaces")
      << ", .content_protected = " << flag("contentProtected") << ", .skip_taskbar = " << flag("skipTaskbar")
      << ",\n"
      << "    .private_browsing = " << flag("incognito") << ", .zoom_hotkeys = " << flag("zoomHotkeysEnabled")
      << ", .accept_first_mouse = " << flag("acceptFirstMouse")
      << ", .link_previews = " << flag("linkPreviews") << ", .developer_tools = " << flag("devtools") << ",\n"
      << "}};\n\n";

  const json& pkg = conf.at("package");
  out << "}  // namespace\n\n"
         "const compiled_config& compiled_configuration() {\n"
         "  static constexpr compiled_config config{\n"
      << "      .product_title = " << cxx_string(conf.at("productName").get<std::string>()) << ",\n"
      << "      .version = " << cxx_string(conf.at("version").get<std::string>()) << ",\n"
      << "      .identifier = " << cxx_string(conf.at("identifier").get<std::string>()) << ",\n"
      << "      .dev_url = " << cxx_string(conf.at("build").at("devUrl").get<std::string>()) << ",\n"
      << "      .frontend_dist = " << cxx_string(conf.at("build").at("frontendDist").get<std::string>())
      << ",\n"
      << "      .bundle_icons = bundle_icons,\n"
      << "      .windows = windows,\n"
      << "      .private_window_system_interfaces = "
      << bool_text(conf.at("app").at("privateWindowSystemInterfaces").get<bool>()) << ",\n"
      << "      .page_global_scripts = " << bool_text(conf.at("app").at("pageGlobalScripts").get<bool>())
      << ",\n"
      << "      .content_security_policy = " << cxx_string(policy) << ",\n"
      << "      .updater_settings_json = " << cxx_string(updater.dump()) << ",\n"
      << "      .update_endpoints = update_endpoints,\n"
      << "      .update_pubkey = " << cxx_string(updater.at("pubkey").get<std::string>()) << ",\n"
      << "      .package_name = " << cxx_string(conf.at("productName").get<std::string>()) << ",\n"
      << "      .package_version = " << cxx_string(conf.at("version").get<std::string>()) << ",\n"
      << "      .package_authors = package_authors,\n"
      << "      .package_description = " << cxx_string(pkg.at("description").get<std::string>()) << ",\n"
      << "      .package_slug = " << cxx_string(pkg.at("slug").get<std::string>()) << ",\n"
      << "      .grant_json = " << byte_array(grant.dump()) << ",\n"
      << "      .icon_rgba = std::span<const unsigned char>(icon_rgba, sizeof icon_rgba - 1),\n"
      << "      .icon_width = " << icon.width << ", .icon_height = " << icon.height << ",\n"
      << "  };\n  return config;\n}\n\n}  // namespace velora_crm_lib::config\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  auto arg = [&](const char* name) {
    auto it = args.find(name);
    if (it == args.end()) fail(std::string("missing ") + name);
    return it->second;
  };
  try {
    if (sodium_init() < 0) fail("libsodium failed to start");
    const fs::path config = arg("--config");
    const json conf = json::parse(read_file(config));
    const fs::path dist = config.parent_path() / conf.at("build").at("frontendDist").get<std::string>();
    write_if_changed(arg("--config-out"),
                     generate_config(config, arg("--grant"), arg("--update-host"), arg("--update-pubkey")));
    write_if_changed(arg("--assets-out"), generate_assets(dist));
  } catch (const std::exception& e) {
    std::cerr << "velora_embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
