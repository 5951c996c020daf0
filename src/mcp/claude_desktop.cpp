// Registration with Claude Desktop: the app edits the client's configuration file itself.
#include <nlohmann/json.hpp>

#include "common/atomic_file.h"
#include "common/file_io.h"
#include "common/json_text.h"
#include "common/running_executable.h"
#include "common/unicode_text.h"
#include "mcp/mcp.h"

namespace velora_crm_lib::mcp {
namespace {

using nlohmann::json;

// Reads Claude Desktop's JSON configuration, finds or changes the velora entry under mcpServers,
// and writes the whole document back. claude_desktop() works out the folder and the executable
// path and hands them to claude_desktop_in(), which takes a change through read_config(), an edit
// in memory and write_config(). A file that read_config() refuses is therefore not rewritten.
// write_config() first saves a copy of the current file and stops if that fails.
constexpr const char* config_name = "claude_desktop_config.json";
constexpr const char* backup_suffix = ".velora-yedek";
constexpr const char* temporary_suffix = ".velora-tmp";
constexpr mode_t private_mode = 0600;

const std::string invalid_config_text =
    "Claude Desktop's config file isn't valid JSON, so Velora left it untouched.";

struct config {
  // Starts as an empty object, not null, so a missing or blank file can be searched and filled
  // like any other.
  json value = json::object();
  std::optional<std::string> original;  // the file's bytes, when it exists
  std::optional<mode_t> mode;
};

result<config> read_config(const std::filesystem::path& path) {
  config c;
  if (!files::exists(path)) return c;
  auto text = files::read_file(path);
  if (!text) return make_error(text.error());
  if (!unicode::valid_utf8(text.value())) return make_error("stream did not contain valid UTF-8");
  c.original = text.value();
  // Taken before the blank check, so that the copy of a blank file can be given its permissions
  // too.
  c.mode = files::permissions_of(path);
  if (unicode::is_blank(text.value())) return c;
  // A byte-order mark is not JSON, though the parser would skip it.
  if (text.value().starts_with("\xEF\xBB\xBF")) return make_error(invalid_config_text);
  c.value = parse_json_text(text.value());
  // Valid JSON of another shape, such as [], is refused as well, because it has no place for an
  // mcpServers key.
  if (c.value.is_discarded() || !c.value.is_object()) return make_error(invalid_config_text);
  return c;
}

status write_config(const std::filesystem::path& dir, const config& c) {
  const std::filesystem::path path = dir / config_name;
  // Meant for the copy: a 0640 configuration asks for a 0640 one. The fallback matters when the
  // file appeared after read_config() found none.
  const mode_t mode = c.mode.value_or(private_mode);
  if (files::exists(path)) {
    // The copy is taken from the file as it is now, in case it changed since it was read.
    auto current = files::read_file(path);
    if (!current) return make_error(current.error());
    // Written like the configuration, through a new file and a rename, so a link planted under the copy's
    // name is replaced rather than written through.
    files::atomic_write_options backup;
    backup.new_file_mode = mode;
    backup.replace_mode = true;
    if (auto copied = files::write_file_atomically(dir / (std::string(config_name) + backup_suffix),
                                                   current.value(), backup);
        !copied) {
      return copied;
    }
  }
  // With replace, bytes that are not UTF-8, which a path may hold, become U+FFFD; the default
  // handler would throw. json keeps object keys sorted, so a rewritten file has them in that order
  // whatever it had before.
  const std::string text = c.value.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  files::atomic_write_options options;
  options.new_file_mode = private_mode;
  options.temporary_suffix = temporary_suffix;
  // A configuration kept elsewhere behind a link (a dotfiles folder, say) is updated where it lives.
  options.follow_links = true;
  return files::write_file_atomically(path, text, options);
}

}  // namespace

std::filesystem::path claude_desktop_dir(const std::filesystem::path& home, const env_lookup& env) {
  if (auto xdg = unicode_value(env, "XDG_CONFIG_HOME"); xdg && xdg->starts_with('/')) {
    return std::filesystem::path(*xdg) / "Claude";
  }
  return home / ".config" / "Claude";
}

result<std::string> claude_desktop_in(const std::filesystem::path& client_dir, const std::string& executable,
                                      std::string_view action) {
  const std::filesystem::path path = client_dir / config_name;
  if (action == "status") {
    if (!files::is_directory(client_dir)) return std::string("not-installed");
    auto c = read_config(path);
    if (!c) return make_error(c.error());
    const json& root = c.value().value;
    const auto servers = root.find("mcpServers");
    // A missing or wrongly typed step on the way to the command counts as no link, not as an
    // error.
    if (servers == root.end() || !servers->is_object()) return std::string("unlinked");
    const auto entry = servers->find("velora");
    if (entry == servers->end() || !entry->is_object()) return std::string("unlinked");
    const auto command = entry->find("command");
    if (command == entry->end() || !command->is_string()) return std::string("unlinked");
    return std::string(command->get_ref<const std::string&>() == executable ? "linked" : "stale");
  }
  if (action == "link") {
    if (!files::is_directory(client_dir)) return make_error("Claude Desktop doesn't seem to be installed.");
    auto c = read_config(path);
    if (!c) return make_error(c.error());
    // The index adds a null member when the key is missing, and the next line turns that into an
    // object.
    json& servers = c.value().value["mcpServers"];
    if (!servers.is_object()) servers = json::object();
    // Replaces the whole entry, so a stale command goes along with any extra fields; other servers
    // stay as they were.
    servers["velora"] = {{"args", json::array({"--mcp"})}, {"command", executable}};
    if (auto written = write_config(client_dir, c.value()); !written) return make_error(written.error());
    return std::string("linked");
  }
  if (action == "unlink") {
    // Tested before reading, so unlinking without a file or even a client folder succeeds and
    // creates nothing.
    if (!files::exists(path)) return std::string("unlinked");
    auto c = read_config(path);
    if (!c) return make_error(c.error());
    json& root = c.value().value;
    const auto servers = root.find("mcpServers");
    // erase returns the number of keys removed, so with no velora entry nothing is written and the
    // earlier copy stays.
    if (servers != root.end() && servers->is_object() && servers->erase("velora") > 0) {
      if (auto written = write_config(client_dir, c.value()); !written) return make_error(written.error());
    }
    return std::string("unlinked");
  }
  return make_error("unknown action " + std::string(action));
}

result<std::string> claude_desktop(const std::string& action) {
  const auto home = unicode_value(process_env, "HOME");
  if (!home) return make_error("HOME is not set");
  const std::filesystem::path dir = claude_desktop_dir(*home);
  auto executable = running_executable();
  if (!executable) return make_error(executable.error());
  return claude_desktop_in(dir, executable.value(), action);
}

}  // namespace velora_crm_lib::mcp
