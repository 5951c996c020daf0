#pragma once
// How a page request of the app origin becomes a file of the embedded table, and which content type it gets.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/assets/asset_table.h"

namespace velora_crm_lib::assets {

// Steps before the lookup: one trailing "/" dropped, percent-decoded (invalid UTF-8 becomes U+FFFD), an empty
// path meaning "index.html", one leading "/" dropped. The result is the path the content type is judged by.
std::string requested_path(std::string_view raw_path);

// The keys tried in order for a requested path: the key, + ".html", + "/index.html", then "/index.html".
std::vector<std::string> candidate_keys(std::string_view requested);

// The content type from the served bytes and the requested path.
std::string content_type_for(std::span<const unsigned char> bytes, std::string_view requested);

struct served_file {
  std::string key;  // the key that answered
  std::vector<unsigned char> body;
  std::string content_type;
};

// Nothing when not even "/index.html" can be produced.
std::optional<served_file> serve(const embedded_asset_table& table, std::string_view raw_path);

}  // namespace velora_crm_lib::assets
