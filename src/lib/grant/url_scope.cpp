/*
 * Decides whether an address may be opened and returns the text to open. Blanks and control
 * characters are refused first, then GLib parses the address, and a copy with a lower-case scheme
 * is matched against the command and global patterns. The parsed GUri serves only as a yes-or-no
 * test; matching works on the text.
 */
#include "lib/grant/url_scope.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "lib/grant/glob.h"

namespace velora_crm_lib::grant {
namespace {

bool any_url_pattern(const scope_set* set, bool deny, const std::string& url) {
  if (set == nullptr) return false;
  const auto& list = deny ? set->deny : set->allow;
  return std::any_of(list.begin(), list.end(), [&](const nlohmann::json& entry) {
    auto it = entry.find("url");
    return it != entry.end() && it->is_string() && glob_match_text(it->get<std::string>(), url);
  });
}

}  // namespace

result<std::string> check_url(const granted_scopes& scopes, const std::string& address) {
  // The range includes NUL, so c_str() below hands the parser the whole address and not just a
  // leading piece.
  const bool has_blank_or_control =
      std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri =
      has_blank_or_control ? nullptr : g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, &error);
  if (uri == nullptr) return make_error("invalid URL: " + address);

  // Schemes are case-insensitive; the patterns are written in lower case.
  const size_t colon = address.find(':');
  std::string normal = address;
  std::transform(normal.begin(), normal.begin() + static_cast<std::ptrdiff_t>(colon), normal.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

  if (any_url_pattern(scopes.command, true, normal) || any_url_pattern(scopes.global, true, normal) ||
      !(any_url_pattern(scopes.command, false, normal) || any_url_pattern(scopes.global, false, normal))) {
    return make_error("forbidden URL: " + address +
                      " (only http, https, mailto and tel addresses are opened)");
  }
  return normal;
}

}  // namespace velora_crm_lib::grant
