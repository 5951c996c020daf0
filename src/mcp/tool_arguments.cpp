/*
 * Works from a tool's list of declared arguments in two directions: input_schema writes it out as
 * JSON Schema, and the tool_arguments constructor reads a call's JSON by it. Reading is lenient: a
 * missing or mistyped member becomes the default of its kind, and neither required nor min_items
 * is enforced here. The getters are strict about the handler's side and throw when it asks for an
 * undeclared name or another kind.
 */
#include "mcp/tool_arguments.h"

#include <algorithm>
#include <stdexcept>

namespace velora_crm_lib::mcp {
namespace {

using nlohmann::json;

json property_schema(const tool_argument& argument) {
  json schema;
  switch (argument.kind) {
    case argument_kind::text:
      schema = {{"type", "string"}};
      break;
    case argument_kind::flag:
      schema = {{"type", "boolean"}};
      break;
    case argument_kind::text_list:
      schema = {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", argument.min_items}};
      break;
    case argument_kind::whole_number:
      schema = {{"type", "integer"}, {"minimum", argument.minimum}, {"maximum", argument.maximum}};
      break;
  }
  if (!argument.description.empty()) schema["description"] = argument.description;
  return schema;
}

// The member of a call's arguments, or null when the arguments are no object or lack it.
const json* member(const json& arguments, std::string_view name) {
  // Arguments that are null or an array thus read as though no member had been given.
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(name);
  return it == arguments.end() ? nullptr : &*it;
}

// Needs minimum <= maximum, as std::clamp demands, and a maximum that is not negative, as it is
// cast to unsigned. With bounds 1 to 3650, 18446744073709551615 reads as 3650; a plain signed cast
// would make it -1 and clamp it to 1.
std::int64_t bounded(const json& number, const tool_argument& argument) {
  // An unsigned value may lie beyond the signed range; any value past the maximum is the maximum.
  const std::int64_t read =
      number.is_number_unsigned()
          ? static_cast<std::int64_t>(std::min<std::uint64_t>(number.get<std::uint64_t>(),
                                                              static_cast<std::uint64_t>(argument.maximum)))
          : number.get<std::int64_t>();
  return std::clamp(read, argument.minimum, argument.maximum);
}

}  // namespace

json input_schema(std::span<const tool_argument> arguments) {
  json properties = json::object();
  json required = json::array();
  for (const tool_argument& argument : arguments) {
    properties[std::string(argument.name)] = property_schema(argument);
    if (argument.required) required.push_back(argument.name);
  }
  json schema = {{"type", "object"}, {"properties", std::move(properties)}};
  // The key is left out when no argument is required.
  if (!required.empty()) schema["required"] = std::move(required);
  return schema;
}

tool_arguments::tool_arguments(std::span<const tool_argument> declared, const json& arguments) {
  values_.reserve(declared.size());
  for (const tool_argument& argument : declared) {
    const json* given = member(arguments, argument.name);
    // The name stays a view of the declaration's text, so that text must outlive this object.
    value& read = values_.emplace_back(value{.name = argument.name, .kind = argument.kind});
    switch (argument.kind) {
      case argument_kind::text:
        if (given != nullptr && given->is_string()) read.text = given->get_ref<const std::string&>();
        break;
      case argument_kind::flag:
        // The type is tested first because get<bool> throws on another type.
        read.flag = given != nullptr && given->is_boolean() && given->get<bool>();
        break;
      case argument_kind::text_list:
        if (given != nullptr && given->is_array()) {
          for (const json& item : *given) {
            // Items that are not texts are skipped without an error: ["a", 3, "b"] reads as "a"
            // and "b".
            if (item.is_string()) read.texts.push_back(item.get<std::string>());
          }
        }
        break;
      case argument_kind::whole_number:
        // is_number_integer holds for signed and unsigned integers but not for floats, so 30.0
        // takes the fallback. The fallback itself is not clamped.
        read.number =
            given != nullptr && given->is_number_integer() ? bounded(*given, argument) : argument.fallback;
        break;
    }
  }
}

// Returns a reference into values_, so what text() and texts() hand out lives only as long as this
// object.
const tool_arguments::value& tool_arguments::get(std::string_view name, argument_kind kind) const {
  for (const value& read : values_) {
    if (read.name != name) continue;
    if (read.kind != kind) throw std::logic_error("tool argument of another kind: " + std::string(name));
    return read;
  }
  throw std::logic_error("tool argument not in the schema: " + std::string(name));
}

const std::string& tool_arguments::text(std::string_view name) const {
  return get(name, argument_kind::text).text;
}
bool tool_arguments::flag(std::string_view name) const { return get(name, argument_kind::flag).flag; }
const std::vector<std::string>& tool_arguments::texts(std::string_view name) const {
  return get(name, argument_kind::text_list).texts;
}
std::int64_t tool_arguments::whole_number(std::string_view name) const {
  return get(name, argument_kind::whole_number).number;
}

}  // namespace velora_crm_lib::mcp
