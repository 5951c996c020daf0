#pragma once
// Where the app's own page lives: window main, showing the app origin velora://localhost. Every check of
// whether an address is the app's own goes through is_app_address.

#include <string_view>

namespace velora_crm_lib {

inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view app_scheme = "velora";
inline constexpr std::string_view app_host = "localhost";
inline constexpr std::string_view app_origin = "velora://localhost";
static_assert(app_origin.substr(0, app_scheme.size()) == app_scheme &&
              app_origin.substr(app_scheme.size(), 3) == "://" &&
              app_origin.substr(app_scheme.size() + 3) == app_host);

// True for velora://localhost and every address below it. The address must parse, and its authority must be
// exactly "localhost": a look-alike host (velora://localhost.evil/), user information, a port (even an empty
// one) or an encoded host name is another origin to the web engine, so it is never the app's.
bool is_app_address(std::string_view uri);

// Every page of the app origin, as the null-terminated allow list WebKit's user scripts take.
const char* const* app_page_patterns();

}  // namespace velora_crm_lib
