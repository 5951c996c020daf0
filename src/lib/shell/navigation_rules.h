#pragma once
// What window main does with an address it is asked to load: it never leaves the app origin.

#include <array>
#include <string>
#include <string_view>

#include "lib/context/app_page.h"

namespace velora_crm_lib {

enum class navigation_verdict {
  load,             // the app's own pages (and a blank document)
  open_externally,  // handed to the system's default handler, the page stays where it is
  drop,
};

// The schemes the system handler may get. The page's link script and the opener's grant name the same ones.
inline constexpr std::array<std::string_view, 4> external_schemes = {"http", "https", "mailto", "tel"};

// Whether the address has one of external_schemes, in any case.
bool is_external_scheme(std::string_view uri);

// A navigation of any frame. Only a user's action sends an address to the system handler, so a frame or a
// script loading another origin by itself opens nothing. Documents a page makes for itself (srcdoc, blob
// and data addresses) never load: a sandboxed one would run script of its own beside the app's, with the
// command bridge in reach.
navigation_verdict judge_navigation(std::string_view uri, bool user_gesture);

// A request for a new window: never a new view; allowed schemes go to the system handler, on a user's action
// only.
navigation_verdict judge_new_window(std::string_view uri, bool user_gesture);

// The Content-Security-Policy header of the app's pages: the configured policy, with loopback servers added
// to connect-src where `loopback` is set (the automation build's tests serve their fakes there).
std::string page_content_policy(std::string_view configured, bool loopback);

}  // namespace velora_crm_lib
