#pragma once
// Glob patterns of the command grant: over window labels, URLs and absolute paths.

#include <string>
#include <string_view>

namespace velora_crm_lib::grant {

// "*" matches any run of characters, "?" one character, "\" takes the next character literally.
// Used for window labels and URLs, where "/" is an ordinary character.
bool glob_match_text(std::string_view pattern, std::string_view text);

// Path form: "*" and "?" never match "/", a component "**" matches any number of whole components, and no
// wildcard matches a component that begins with "." (such names need a literal "." in the pattern).
// Both sides are absolute paths in plain form (no "." or ".." components, no trailing "/").
bool glob_match_path(std::string_view pattern, std::string_view path);

// Escapes every character that the matchers above treat specially, so the text matches only itself.
std::string glob_escape(std::string_view text);

}  // namespace velora_crm_lib::grant
