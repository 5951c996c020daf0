#include "lib/context/app_page.h"

#include <glib.h>

#include <string>

namespace velora_crm_lib {

bool is_app_address(std::string_view uri) {
  // GLib decodes the host and drops an empty port, so the authority is compared as written; the parse
  // refuses what is no address at all (a broken %-escape, no scheme).
  const std::string text(uri);
  g_autoptr(GUri) parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr || g_strcmp0(g_uri_get_scheme(parsed), std::string(app_scheme).c_str()) != 0)
    return false;
  const std::string_view after_scheme = uri.substr(app_scheme.size());
  if (after_scheme.substr(0, 3) != "://") return false;
  const std::string_view rest = after_scheme.substr(3);
  return rest.substr(0, rest.find_first_of("/?#")) == app_host;
}

const char* const* app_page_patterns() {
  static const std::string pattern = std::string(app_origin) + "/*";
  static const char* const patterns[] = {pattern.c_str(), nullptr};
  return patterns;
}

}  // namespace velora_crm_lib
