/*
 * Reads the JSON grant into lookup tables and then decides, call by call, whether a caller may
 * send a command and which scopes limit it. parse_command_grant checks the structure and the scope
 * references up front, so check_command only has to look things up. A denied entry that applies to
 * the caller outweighs any allowed one. The scopes handed out are pointers into the grant, which
 * must therefore outlive them and stay unchanged.
 */
#include "lib/grant/command_grant.h"

#include <algorithm>
#include <charconv>

#include "lib/grant/glob.h"

namespace velora_crm_lib::grant {
namespace {

// An empty pattern list matches nothing, so a list left out of the grant gives no access by
// itself.
bool matches_any(const std::vector<std::string>& patterns, const std::string& text) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& p) { return glob_match_text(p, text); });
}

// The origin kinds must be equal, and a remote entry also needs a pattern that matches the page's
// address. After that one matching label is enough: an entry with windows ["main"] and no webviews
// applies to every web view in window main.
bool entry_applies(const granted_command& entry, const caller& from) {
  if (entry.origin != from.origin) return false;
  if (entry.origin == origin_kind::remote && !matches_any(entry.remote_urls, from.page_url)) return false;
  return matches_any(entry.windows, from.window_label) || matches_any(entry.webviews, from.webview_label);
}

// Entries are tried in the order of the JSON list and the first that applies wins, so that order
// decides which scope number takes effect when several would fit.
const granted_command* find_entry(const std::map<std::string, std::vector<granted_command>>& table,
                                  const std::string& command, const caller& from) {
  auto it = table.find(command);
  if (it == table.end()) return nullptr;
  for (const auto& entry : it->second) {
    if (entry_applies(entry, from)) return &entry;
  }
  return nullptr;
}

result<std::vector<std::string>> string_list(const nlohmann::json& value, const char* what) {
  if (!value.is_array()) return make_error(std::string("grant: ") + what + " must be a list of texts");
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string()) return make_error(std::string("grant: ") + what + " must be a list of texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

result<scope_set> read_scope_set(const nlohmann::json& value) {
  if (!value.is_object()) return make_error("grant: a scope must be an object with allow and deny lists");
  scope_set set;
  // Pairs each key with the list it fills, so both follow the same rules. A missing key leaves its
  // list empty, and other keys are ignored.
  for (auto [key, list] : {std::pair{"allow", &set.allow}, std::pair{"deny", &set.deny}}) {
    auto it = value.find(key);
    if (it == value.end()) continue;
    if (!it->is_array()) return make_error(std::string("grant: scope ") + key + " must be a list");
    for (const auto& entry : *it) {
      if (!entry.is_object()) return make_error("grant: every scope value must be an object");
      list->push_back(entry);
    }
  }
  return set;
}

result<granted_command> read_granted_command(const nlohmann::json& value) {
  if (!value.is_object()) return make_error("grant: every granted entry must be an object");
  granted_command entry;
  // An entry without an origin is local, whereas a caller left at its defaults is remote and so
  // does not match it.
  const std::string origin = value.value("origin", std::string("local"));
  if (origin == "remote") {
    entry.origin = origin_kind::remote;
    auto urls = string_list(value.value("urls", nlohmann::json::array()), "remote urls");
    if (!urls) return make_error(urls.error());
    entry.remote_urls = urls.value();
  } else if (origin != "local") {
    return make_error("grant: unknown origin " + origin);
  }
  // Either label list may be missing and then reads as empty; an entry with both empty applies to
  // no caller.
  auto windows = string_list(value.value("windows", nlohmann::json::array()), "windows");
  if (!windows) return make_error(windows.error());
  entry.windows = windows.value();
  auto webviews = string_list(value.value("webviews", nlohmann::json::array()), "webviews");
  if (!webviews) return make_error(webviews.error());
  entry.webviews = webviews.value();
  if (auto it = value.find("scope"); it != value.end()) {
    // Negative numbers and fractions are refused here, since the value becomes an unsigned key
    // into command_scopes.
    if (!it->is_number_unsigned()) return make_error("grant: a scope number must be a whole number");
    entry.scope = it->get<std::uint64_t>();
  }
  return entry;
}

// {"plugin:<service>|<command>": [entry, …]}
status read_command_table(const nlohmann::json& value,
                          std::map<std::string, std::vector<granted_command>>& table) {
  if (!value.is_object()) return make_error("grant: a command table must map identifiers to entries");
  for (const auto& [id, entries] : value.items()) {
    if (service_of(id).empty()) return make_error("grant: " + id + " is not a service command");
    if (!entries.is_array()) return make_error("grant: the entries of " + id + " must be a list");
    // Creates the key even when the list is empty. check_command then finds the command in the
    // table and answers with the window and origin refusal, not with the one for an unknown
    // command.
    auto& list = table[id];
    for (const auto& entry : entries) {
      auto read = read_granted_command(entry);
      if (!read) return make_error(read.error());
      list.push_back(std::move(read).value());
    }
  }
  return ok_status();
}

}  // namespace

// The result is a view into the argument and must not outlive it. An empty name, as in
// "plugin:|x", gives the same empty result as a text that is no service command, so
// read_command_table refuses both.
std::string_view service_of(std::string_view command) {
  constexpr std::string_view prefix = "plugin:";
  if (command.substr(0, prefix.size()) != prefix) return {};
  auto bar = command.find('|', prefix.size());
  if (bar == std::string_view::npos) return {};
  return command.substr(prefix.size(), bar - prefix.size());
}

result<granted_scopes> check_command(const command_grant& grant, const std::string& command,
                                     const caller& from) {
  // Denials come first, and the scope number of a denied entry is not looked at: one that applies
  // blocks the whole command for this caller.
  if (find_entry(grant.denied, command, from) != nullptr)
    return make_error("Command " + command + " is denied");
  const granted_command* entry = find_entry(grant.allowed, command, from);
  if (entry == nullptr) {
    // Tells a command the grant does not list from one that is listed but has no entry for this
    // caller.
    if (grant.allowed.find(command) == grant.allowed.end()) {
      return make_error("Command " + command + " not allowed by the command grant");
    }
    return make_error("Command " + command + " not allowed from window \"" + from.window_label +
                      "\" with this page's origin");
  }
  granted_scopes scopes;
  if (entry->scope) {
    // parse_command_grant has made sure that the number exists; in a grant built another way a
    // missing one leaves the command scope null.
    auto it = grant.command_scopes.find(*entry->scope);
    if (it != grant.command_scopes.end()) scopes.command = &it->second;
  }
  auto global = grant.global_scopes.find(std::string(service_of(command)));
  if (global != grant.global_scopes.end()) scopes.global = &global->second;
  return scopes;
}

result<command_grant> parse_command_grant(std::string_view json_text) {
  const nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
  // A text that does not parse yields a discarded value, which is no object either, so this one
  // test covers both failures.
  if (!doc.is_object()) return make_error("grant: not a JSON object");

  command_grant grant;
  // These copies must stay alive through the loop below, which holds pointers to them.
  const nlohmann::json allowed = doc.value("allowed", nlohmann::json::object());
  const nlohmann::json denied = doc.value("denied", nlohmann::json::object());
  for (auto [value, table] : {std::pair{&allowed, &grant.allowed}, std::pair{&denied, &grant.denied}}) {
    auto read = read_command_table(*value, *table);
    if (!read) return make_error(read.error());
  }

  const nlohmann::json scopes = doc.value("scopes", nlohmann::json::object());
  if (!scopes.is_object()) return make_error("grant: scopes must map a scope number to its scope");
  for (const auto& [number, value] : scopes.items()) {
    std::uint64_t id = 0;
    // JSON keys are texts, so the number is read back from the key; the end test refuses a key
    // such as "7a".
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), id);
    if (ec != std::errc() || end != number.data() + number.size()) {
      return make_error("grant: scope key " + number + " is not a number");
    }
    auto set = read_scope_set(value);
    if (!set) return make_error(set.error());
    grant.command_scopes.emplace(id, std::move(set).value());
  }
  // Has to run after the scopes are read. Without it an entry naming a missing scope would pass
  // check_command with a null command scope. Denied entries are left out because their scope is
  // not used.
  for (const auto& [id, entries] : grant.allowed) {
    for (const auto& entry : entries) {
      if (entry.scope && grant.command_scopes.count(*entry.scope) == 0) {
        return make_error("grant: " + id + " names a scope that does not exist");
      }
    }
  }

  // Keyed by the bare service name that service_of returns, such as "fs", not by a full command
  // identifier.
  const nlohmann::json globals = doc.value("globalScopes", nlohmann::json::object());
  if (!globals.is_object()) return make_error("grant: globalScopes must map a service to its scope");
  for (const auto& [service, value] : globals.items()) {
    auto set = read_scope_set(value);
    if (!set) return make_error(set.error());
    grant.global_scopes.emplace(service, std::move(set).value());
  }
  return grant;
}

}  // namespace velora_crm_lib::grant
