#pragma once
// The comparison form of titles, folders and queries: white space collapsed, full lower-casing, and the
// Turkish dotted and dotless i both folded to a plain "i".

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velora_crm_lib::mcp {

std::string norm(std::string_view text);

// Folding many texts in turn (every note of a share file, say) reuses one growing buffer.
class norm_buffer {
 public:
  // The comparison form of text, valid until the next call.
  std::string_view fold(std::string_view text);

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
};

// The first position of key (not empty) in text, or npos: sixteen candidate positions at a time, those whose
// first and last bytes agree with the key's.
std::size_t find_form(std::string_view text, std::string_view key);

}  // namespace velora_crm_lib::mcp
