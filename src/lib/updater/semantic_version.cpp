/*
 * Parses strict semantic version text and orders the parsed values. Parsing cuts the text from the
 * right, first build metadata and then the pre-release, so that the rest must be exactly three
 * numbers. The comparison relies on what parsing guarantees, namely that numeric pre-release
 * identifiers have no leading zeros. Values built by hand must keep to that rule too.
 */
#include "lib/updater/semantic_version.h"

#include <algorithm>
#include <charconv>

namespace velora_crm_lib::updater {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Refuses leading zeros and values too large for unsigned long long: "0" parses, "01" does not.
std::optional<unsigned long long> parse_number(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Gives at least one part, and keeps empty ones: "1..2" gives "1", "" and "2". The callers rely on
// this to refuse doubled, leading or trailing dots, because an empty part is neither a number nor
// an identifier.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Only the sign of the result means something; compare() turns it into -1 or 1. Numbers are
// compared as text, so "9" is below "10" by length and "10" below "11" by characters.
int compare_identifier(const std::string& a, const std::string& b) {
  bool a_numeric = is_digits(a);
  bool b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;  // no leading zeros, so length orders
    return a.compare(b);
  }
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  return a.compare(b);
}

}  // namespace

std::optional<semantic_version> parse_semantic_version(std::string_view text) {
  // Build metadata goes first because it may itself contain a hyphen: in "1.0.0+a-b" the hyphen
  // starts no pre-release.
  if (size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.'))
      if (!is_identifier(part)) return std::nullopt;
    text = text.substr(0, plus);
  }
  std::string_view pre;
  // The first hyphen separates; later ones belong to the identifiers, so "1.0.0-a-b" has the
  // pre-release "a-b".
  if (size_t dash = text.find('-'); dash != std::string_view::npos) {
    pre = text.substr(dash + 1);
    // Without this check "1.0.0-" would pass as the release 1.0.0, since an empty pre later means
    // there is none.
    if (pre.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  semantic_version version;
  auto major = parse_number(core[0]);
  auto minor = parse_number(core[1]);
  auto patch = parse_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  if (!pre.empty()) {
    for (auto part : split(pre, '.')) {
      // An all-digit identifier must also be a valid number, so "rc.01" is refused while "rc.1"
      // and "0a" pass.
      if (!is_identifier(part) || (is_digits(part) && !parse_number(part))) return std::nullopt;
      version.pre_release.emplace_back(part);
    }
  }
  return version;
}

int compare(const semantic_version& a, const semantic_version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A release ranks above every pre-release of the same version.
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  size_t n = std::min(a.pre_release.size(), b.pre_release.size());
  for (size_t i = 0; i < n; ++i)
    if (int c = compare_identifier(a.pre_release[i], b.pre_release[i]); c != 0) return c < 0 ? -1 : 1;
  // With all shared identifiers equal, the shorter list ranks lower: 1.0.0-rc is below 1.0.0-rc.1.
  if (a.pre_release.size() != b.pre_release.size()) return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
  return 0;
}

}  // namespace velora_crm_lib::updater
