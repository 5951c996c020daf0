#pragma once
// A tool's arguments as its schema declares them: the same list gives the input schema of tools/list and
// the reading of a call's arguments, so the two cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velora_crm_lib::mcp {

enum class argument_kind {
  text,          // a JSON text; anything else reads as the empty text
  flag,          // JSON true; anything else reads as false
  text_list,     // the JSON texts of an array, in order; anything else reads as no texts
  whole_number,  // a JSON integer held within the bounds; anything else reads as the fallback
};

struct tool_argument {
  std::string_view name;
  argument_kind kind = argument_kind::text;
  bool required = false;
  std::string_view description = {};  // none in the schema when empty
  // whole_number: the bounds, told in the schema and applied to the value read, and the value of an absent
  // or non-integer argument, told only in the tool's description.
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  std::int64_t fallback = 0;
  // text_list: the fewest items the schema asks for; the tool itself checks what it needs.
  std::size_t min_items = 0;
};

// The input schema of a tool with these arguments: properties in any order (members are written sorted),
// required ones in the order given.
nlohmann::json input_schema(std::span<const tool_argument> arguments);

// The values of one call's arguments, read by their declared kinds. Members not declared are not read; a
// handler asking for a name not declared, or for another kind, is a fault of the table, refused with an
// exception that the request loop answers as an internal error.
class tool_arguments {
 public:
  tool_arguments(std::span<const tool_argument> declared, const nlohmann::json& arguments);

  const std::string& text(std::string_view name) const;
  bool flag(std::string_view name) const;
  const std::vector<std::string>& texts(std::string_view name) const;
  std::int64_t whole_number(std::string_view name) const;

 private:
  // One argument as read; only the member of its kind is set.
  struct value {
    std::string_view name;
    argument_kind kind;
    std::string text = {};
    bool flag = false;
    std::vector<std::string> texts = {};
    std::int64_t number = 0;
  };
  const value& get(std::string_view name, argument_kind kind) const;

  std::vector<value> values_;
};

}  // namespace velora_crm_lib::mcp
