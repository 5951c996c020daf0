/*
 * Orders two parsed versions by major, minor and patch, then by their pre-release texts. Those
 * texts are cut at the dots only here, into views that last as long as the versions compared.
 * Results are exactly -1, 0 or 1.
 */
#include "lib/updater/version_order.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace velora_crm_lib::updater {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty text gives no identifiers at all, not one empty identifier.
std::vector<std::string_view> identifiers(std::string_view pre_release) {
  std::vector<std::string_view> parts;
  while (!pre_release.empty()) {
    size_t dot = pre_release.find('.');
    parts.push_back(pre_release.substr(0, dot));
    if (dot == std::string_view::npos) break;
    pre_release.remove_prefix(dot + 1);
  }
  return parts;
}

// Numbers rank by value and other identifiers by their characters, so "2" is below "10" while
// "rc10" is below "rc2".
int compare_identifier(std::string_view a, std::string_view b) {
  bool a_numeric = is_digits(a);
  bool b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    // Numeric identifiers compare as numbers of any length: strip leading zeros, then the longer is larger.
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size() - 1));
    // For a text of zeros the search gives npos, and the cap at size - 1 keeps the last digit:
    // "000" becomes "0" and "007" becomes "7".
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size() - 1));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  } else if (a_numeric != b_numeric) {
    return a_numeric ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
  }
  // Serves both remaining cases: numbers of equal length, where character order is numeric order,
  // and two alphanumeric identifiers.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int compare(const semantic_version& a, const semantic_version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A release ranks above every pre-release of the same version.
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  auto left = identifiers(a.pre_release);
  auto right = identifiers(b.pre_release);
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i)
    if (int c = compare_identifier(left[i], right[i]); c != 0) return c;
  // When one list is the start of the other, the longer one ranks higher: "beta" is below
  // "beta.1".
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return 0;
}

}  // namespace velora_crm_lib::updater
