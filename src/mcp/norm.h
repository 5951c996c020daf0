#pragma once
// The comparison form of titles, folders and queries: white space collapsed, full lower-casing, and the
// Turkish dotted and dotless i both folded to a plain "i".

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// on the raw text: the longest run (at most 32) of key characters whose raw forms are known one by one (the
// character, its upper-case forms, and for "i" also ASCII i or I with an optional combining dot above,
// dotless ı and dotted İ) must occur in the raw text as a sequence of such forms. Search folds only the
// bodies that pass.
class fold_prefilter {
 public:
  explicit fold_prefilter(std::string_view key);
  bool may_contain(std::string_view raw) const;

 private:
  bool matches_at(std::string_view raw, std::size_t pos) const;

  // One UTF-8 form a character of the run may take in the raw text.
  struct raw_form {
    char bytes[4];
    unsigned char size;
    bool dot_merges;  // ASCII i or I: a dot above right after it is merged away
  };
  // The forms of each character of the run; empty when key has no usable run: every text passes.
  std::vector<std::vector<raw_form>> forms_;
  // For the sixteen-at-once scan: the bytes that can stand at each of the first few offsets of a match (fewer
  // offsets when a match can be shorter), as tests (byte | first) == second; empty: test every position.
  std::vector<std::vector<std::pair<char, char>>> tests_at_;
};
}  // namespace velora_crm_lib::mcp
