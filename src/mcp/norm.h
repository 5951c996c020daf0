#pragma once
// The comparison form of titles, folders and queries: white space collapsed, full lower-casing, and the
// Turkish dotted and dotless i both folded to a plain "i".

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velora_crm_lib::mcp {

std::string norm(std::string_view text);

// Search folds every title and body at every call; this keeps one growing buffer for all of them.
class norm_buffer {
 public:
  // The comparison form of text, valid until the next call.
  std::string_view fold(std::string_view text);

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
};

// A necessary condition for the comparison form of a text to contain key (itself in comparison form), tested
// on the raw text: the longest part of key made of ASCII characters that only their own ASCII forms fold into
// must occur in the raw text, ignoring ASCII letter case. Search folds only the bodies that pass.
class fold_prefilter {
 public:
  explicit fold_prefilter(std::string_view key);
  bool may_contain(std::string_view raw) const;

 private:
  std::string lower_;  // empty when key has no such part: every text passes
  std::string upper_;
};

}  // namespace velora_crm_lib::mcp
