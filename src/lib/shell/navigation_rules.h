#pragma once
// What window main does with an address it is asked to load: it never leaves the app origin.

#include <string_view>

namespace velora_crm_lib {

enum class navigation_verdict {
  load,             // the app's own pages (and the blank documents a page makes for itself)
  open_externally,  // handed to the system's default handler, the page stays where it is
  drop,
};

// True for velora://localhost and every address below it.
bool is_app_address(std::string_view uri);

// The schemes the system handler may get: http, https, mailto and tel.
bool is_external_scheme(std::string_view uri);

// A navigation of any frame. Only a user's action sends an address to the system handler, so a frame or a
// script loading another origin by itself opens nothing.
navigation_verdict judge_navigation(std::string_view uri, bool user_gesture);

// A request for a new window: never a new view; allowed schemes go to the system handler.
navigation_verdict judge_new_window(std::string_view uri);

}  // namespace velora_crm_lib
