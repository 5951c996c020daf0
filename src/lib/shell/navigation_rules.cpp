/*
 * Decides whether an address is loaded, handed to the system or dropped, and builds the content
 * policy of the app's pages. The functions keep no state, so a verdict follows from the address
 * and the user gesture alone.
 */
#include "lib/shell/navigation_rules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velora_crm_lib {

namespace {

// An address without a colon gives an empty scheme, which matches no allowed one; "MAILTO:x" gives
// "mailto".
std::string lower_scheme(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(uri.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

}  // namespace

bool is_external_scheme(std::string_view uri) {
  const std::string scheme = lower_scheme(uri);
  return std::find(external_schemes.begin(), external_schemes.end(), scheme) != external_schemes.end();
}

navigation_verdict judge_navigation(std::string_view uri, bool user_gesture) {
  // Tested before the gesture, so the app's own pages load with or without one.
  if (is_app_address(uri) || uri == "about:blank") return navigation_verdict::load;
  if (user_gesture && is_external_scheme(uri)) return navigation_verdict::open_externally;
  return navigation_verdict::drop;
}

navigation_verdict judge_new_window(std::string_view uri, bool user_gesture) {
  return user_gesture && is_external_scheme(uri) ? navigation_verdict::open_externally
                                                 : navigation_verdict::drop;
}

std::string page_content_policy(std::string_view configured, bool loopback) {
  std::string policy(configured);
  if (!loopback) return policy;
  const std::string directive = "connect-src";
  const auto at = policy.find(directive);
  if (at == std::string::npos) return policy + "; connect-src 'self' http://127.0.0.1:* http://localhost:*";
  // New sources must land inside the directive: in "connect-src 'self'; img-src *" they go in at
  // index 18, before the semicolon.
  const auto end = policy.find(';', at);
  policy.insert(end == std::string::npos ? policy.size() : end, " http://127.0.0.1:* http://localhost:*");
  return policy;
}

}  // namespace velora_crm_lib
