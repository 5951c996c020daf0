/*
 * Matches wildcard patterns against plain texts and against absolute paths. In a text "*" runs
 * across any characters, slashes included; a path is first split at its slashes, so there "*"
 * stays within one component and "**" spans several. Both ways end in match_run.
 */
#include "lib/grant/glob.h"

#include <vector>

namespace velora_crm_lib::grant {
namespace {

// Iterative wildcard match with one back-tracking point: linear in practice, no recursion on long inputs.
bool match_run(std::string_view pattern, std::string_view text) {
  size_t p = 0;
  size_t t = 0;
  size_t star_p = std::string_view::npos;
  size_t star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing; each later mismatch returns here and lets it take one
      // more character. With "a*c" on "abcc" it takes "b", then "bc", and the last "c" matches.
      star_p = ++p;
      star_t = t;
      continue;
    }
    if (p < pattern.size()) {
      char want = pattern[p];
      size_t width = 1;
      bool any = want == '?';
      // An escaped character stands for itself, and any was set before this, so "\?" matches only
      // a question mark. A backslash at the very end is matched literally.
      if (want == '\\' && p + 1 < pattern.size()) {
        want = pattern[p + 1];
        width = 2;
      }
      if (any || want == text[t]) {
        p += width;
        ++t;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    // Empty parts are dropped, so "/a//b/" gives "a" and "b"; "." and ".." are kept as ordinary
    // names.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool begins_with_literal_dot(std::string_view pattern_component) {
  return (!pattern_component.empty() && pattern_component[0] == '.') ||
         (pattern_component.size() > 1 && pattern_component[0] == '\\' && pattern_component[1] == '.');
}

bool match_component(std::string_view pattern, std::string_view name) {
  // A wildcard does not reach a leading dot: "*" refuses ".ssh", while ".*" accepts it.
  if (!name.empty() && name[0] == '.' && !begins_with_literal_dot(pattern)) return false;
  return match_run(pattern, name);
}

bool match_components(const std::vector<std::string_view>& pattern, size_t pi,
                      const std::vector<std::string_view>& path, size_t ti) {
  while (pi < pattern.size()) {
    if (pattern[pi] == "**") {
      // Zero or more whole components, none of them hidden.
      for (size_t skip = ti;; ++skip) {
        if (match_components(pattern, pi + 1, path, skip)) return true;
        if (skip == path.size() || path[skip].front() == '.') return false;
      }
    }
    if (ti == path.size() || !match_component(pattern[pi], path[ti])) return false;
    ++pi;
    ++ti;
  }
  return ti == path.size();
}

}  // namespace

bool glob_match_text(std::string_view pattern, std::string_view text) { return match_run(pattern, text); }

bool glob_match_path(std::string_view pattern, std::string_view path) {
  // Both sides must be absolute; a relative path matches no pattern.
  if (pattern.empty() || path.empty() || pattern.front() != '/' || path.front() != '/') return false;
  return match_components(split_components(pattern), 0, split_components(path), 0);
}

std::string glob_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Brackets and braces are escaped as well, although match_run treats them as plain characters;
    // it reads "\[" back as "[".
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '{' || c == '}' || c == '\\')
      out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace velora_crm_lib::grant
