#pragma once
// Semantic versions as the update feed and the package information write them ("1.4.0", "2.0.0-rc.1+build.5").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora_crm_lib::updater {

struct semantic_version {
  unsigned long long major = 0;
  unsigned long long minor = 0;
  unsigned long long patch = 0;
  // Dot-separated pre-release identifiers; build metadata is dropped because it never orders versions.
  std::vector<std::string> pre_release;
};

// Nothing for anything that is not a strict MAJOR.MINOR.PATCH[-pre][+build] text.
std::optional<semantic_version> parse_semantic_version(std::string_view text);

// Precedence as semantic versioning orders it: negative, zero or positive.
int compare(const semantic_version& a, const semantic_version& b);

}  // namespace velora_crm_lib::updater
