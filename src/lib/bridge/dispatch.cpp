/*
 * Routes a page's command to its handler and reads the arguments handlers ask for. Native and
 * service commands share one map, told apart by the form of their names. A call passes the caller
 * check, then the grant check if it names a service, and only then the handler lookup; a refusal
 * at any step is sent through the reply. The argument readers return errors instead of throwing,
 * all worded by one function.
 */
#include "lib/bridge/dispatch.h"

namespace velora_crm_lib::bridge {
namespace {

std::string arg_error(const command_call& call, const char* key, const std::string& reason) {
  return argument_error(call, key, reason).text;
}

const char* type_name(const nlohmann::json& value) {
  // Signed, unsigned and floating numbers are separate kinds in the JSON library; they share the
  // default.
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// The member `key`, or nullptr when absent; an error when the arguments are not an object.
result<const nlohmann::json*> member(const command_call& call, const char* key) {
  // The result points into call.args, so it must not outlive the call or a change to its
  // arguments. A missing key is a success holding a null pointer, which leaves each reader to
  // decide whether that is an error.
  if (!call.args.is_object()) return make_error(arg_error(call, key, "the arguments are not a JSON object"));
  auto it = call.args.find(key);
  if (it == call.args.end()) return static_cast<const nlohmann::json*>(nullptr);
  return &*it;
}

template <typename T>
result<std::optional<T>> optional_of(const command_call& call, const char* key,
                                     bool (nlohmann::json::*is)() const, const char* wanted) {
  auto found = member(call, key);
  if (!found) return make_error(found.error());
  const nlohmann::json* value = found.value();
  // Absent and null both mean "not given"; a value of another kind is an error and is not
  // converted.
  if (value == nullptr || value->is_null()) return std::optional<T>{};
  // The test is passed as a member pointer, so one body serves texts, booleans and arrays. It runs
  // before get, which throws on a kind it cannot convert.
  if (!((*value).*is)()) {
    return make_error(
        arg_error(call, key, std::string("expected ") + wanted + ", found " + type_name(*value)));
  }
  return std::optional<T>(value->get<T>());
}

}  // namespace

error_text argument_error(const command_call& call, const char* key, const std::string& reason) {
  return make_error("invalid args `" + std::string(key) + "` for command `" + call.name + "`: " + reason);
}

std::vector<std::string> command_router::command_names() const {
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers_) names.push_back(name);
  return names;
}

void command_router::add_native(const std::string& name, command_handler handler) {
  // Registering a name again replaces the earlier handler.
  handlers_[name] = std::move(handler);
}

void command_router::add_service(const std::string& service, const std::string& command,
                                 command_handler handler) {
  // Service "files" with command "open" is stored as "plugin:files|open", the full name the page
  // must send.
  handlers_["plugin:" + service + "|" + command] = std::move(handler);
}

void command_router::dispatch(const grant::caller& from, const std::string& name, nlohmann::json args,
                              reply_handle reply) const {
  // No frame of another origin ever loads in the window, so the page address tells who is calling; anything
  // but the app's own page in the main window may call nothing, native commands included.
  if (from.window_label != main_window_label || from.origin != grant::origin_kind::local) {
    reply.send(
        make_error("Command " + name + " refused: only the app's own page in window main may call commands"));
    return;
  }
  // The reply moves into the call here, so later refusals have to go through call.reply.
  command_call call{name, std::move(args), {}, std::move(reply)};
  // Native names have no service part and skip the grant; their scopes stay empty.
  if (!grant::service_of(name).empty()) {
    auto scopes = grant::check_command(grant_, name, from);
    if (!scopes) {
      call.reply.send(make_error(scopes.error()));
      return;
    }
    call.scopes = scopes.value();
  }
  // The lookup follows the grant check, so a service command that is not granted gets the grant's
  // error whether or not a handler exists.
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    call.reply.send(make_error("Command " + name + " not found"));
    return;
  }
  // Exceptions never cross into WebKit's callback; an unwound call still answers through its reply's
  // destructor.
  try {
    // The handler receives the call by value and owns the reply, which it may keep to answer after
    // this function has returned.
    it->second(std::move(call));
  } catch (...) {  // NOLINT(bugprone-empty-catch): the reply handle reports the failure
  }
}

grant::caller page_caller(const std::string& window_label, const std::string& page_url) {
  grant::caller from;
  from.window_label = window_label;
  from.webview_label = window_label;
  // The origin set here is what dispatch tests first, so a remote address is refused every
  // command.
  from.origin = is_app_address(page_url) ? grant::origin_kind::local : grant::origin_kind::remote;
  from.page_url = page_url;
  return from;
}

result<std::string> string_arg(const command_call& call, const char* key) {
  auto found = member(call, key);
  if (!found) return make_error(found.error());
  const nlohmann::json* value = found.value();
  // Unlike the optional readers, this one separates absent from null: a missing key is reported as
  // required, while null fails the text test below as "found null".
  if (value == nullptr) {
    return make_error(arg_error(call, key, "command " + call.name + " missing required key " + key));
  }
  if (!value->is_string())
    return make_error(arg_error(call, key, std::string("expected a text, found ") + type_name(*value)));
  return value->get<std::string>();
}

result<std::optional<std::string>> optional_string_arg(const command_call& call, const char* key) {
  return optional_of<std::string>(call, key, &nlohmann::json::is_string, "a text");
}

result<std::optional<bool>> optional_bool_arg(const command_call& call, const char* key) {
  return optional_of<bool>(call, key, &nlohmann::json::is_boolean, "a boolean");
}

result<std::optional<nlohmann::json>> optional_array_arg(const command_call& call, const char* key) {
  return optional_of<nlohmann::json>(call, key, &nlohmann::json::is_array, "an array");
}

}  // namespace velora_crm_lib::bridge
