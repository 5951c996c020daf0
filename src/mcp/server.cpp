#include "mcp/server.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <new>

#include "common/unicode_text.h"
#include "mcp/mcp.h"
#include "mcp/read_tools.h"
#include "mcp/share_file.h"
#include "mcp/tool_table.h"
#include "mcp/write_tools.h"

namespace velora_crm_lib::mcp {
namespace {

using nlohmann::json;

constexpr const char* default_protocol_version = "2025-06-18";
constexpr const char* server_version = "0.6.2";
// The assistant is told what the user calls the machine the app runs on.
#if defined(__APPLE__)
#define VELORA_MACHINE_WORD "Mac"
#else
#define VELORA_MACHINE_WORD "computer"
#endif
constexpr const char* instructions =
    "Velora is the user's local notes app and client domain/hosting tracker on their " VELORA_MACHINE_WORD
    ". Note titles are matched case-insensitively; when unsure of a title, call list_notes or search_notes "
    "first. Writes are applied by the running Velora app within a few seconds. Task lines written as '- [ ] "
    "item' become clickable checkboxes. The password vault and finance data are never available through this "
    "connection.";
#undef VELORA_MACHINE_WORD

// Deeper nesting than any client sends; it keeps copying, echoing and freeing a hostile value off a deep
// recursion.
constexpr int max_nesting = 512;

// A line read as a request: the value, with what lies deeper than the limit left out, and whether anything
// was left out. The parser itself tells the depth, so brackets inside strings never count.
struct parsed_line {
  json value;
  bool too_deep = false;
  // The top-level id as written, when the reader kept that number only as a double: a fraction, an exponent
  // or an integer beyond 64 bits would otherwise go back as another number than the client waits for.
  std::optional<std::string> id_text;
};

// Finds the text of the top-level "id" member's number; the last one counts, as it does for the value read.
class id_number_text {
 public:
  std::optional<std::string> text;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const std::string& raw) {
    if (depth_ == 1 && at_id_) text = raw;
    return true;
  }
  bool string(std::string&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return ++depth_, true; }
  bool end_object() { return --depth_, true; }
  bool start_array(std::size_t) { return ++depth_, true; }
  bool end_array() { return --depth_, true; }
  bool key(std::string& name) {
    if (depth_ == 1) {
      at_id_ = name == "id";
      if (at_id_) text.reset();
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  int depth_ = 0;
  bool at_id_ = false;
};

std::optional<parsed_line> parse_request(std::string_view line) {
  // The parser would skip a leading byte-order mark, which is no JSON white space, and it takes a NUL for the
  // end of its input, which would hide whatever follows.
  if (line.starts_with("\xEF\xBB\xBF") || line.find('\0') != std::string_view::npos) return std::nullopt;
  // A client that encodes a text holding half a surrogate pair sends a lone \uD800 escape, which a strict
  // parser refuses; it is read as U+FFFD, as the share file is.
  std::string repaired;
  if (line.find("\\u") != std::string_view::npos) {
    repaired.assign(line);
    replace_lone_surrogate_escapes(repaired);
    line = repaired;
  }
  parsed_line parsed;
  const json::parser_callback_t keep_shallow = [&parsed](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= max_nesting) {
      parsed.too_deep = true;
      return false;
    }
    return true;
  };
  parsed.value = json::parse(line, keep_shallow, /*allow_exceptions=*/false);
  if (parsed.value.is_discarded()) return std::nullopt;
  if (parsed.value.is_object()) {
    // A second reading only for the rare id that needs it: most ids are integers or texts, kept exactly.
    if (const auto it = parsed.value.find("id"); it != parsed.value.end() && it->is_number_float()) {
      id_number_text finder;
      json::sax_parse(line, &finder);
      parsed.id_text = std::move(finder.text);
    }
  }
  return parsed;
}

std::string dump_line(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// JSON-RPC's ids: a text, a number or null; any other is refused, never echoed.
bool echoed_id(const json& id) { return id.is_string() || id.is_number() || id.is_null(); }

// The reply line; an id the reader kept only as a double is written as the request wrote it.
std::string reply_line(const json& response, const std::optional<std::string>& id_text) {
  const auto id = response.find("id");
  if (!id_text || id == response.end() || !id->is_number_float()) return dump_line(response);
  // The envelope's members in name order: error, id, jsonrpc, result.
  std::string line = "{";
  if (const auto it = response.find("error"); it != response.end())
    line += "\"error\":" + dump_line(*it) + ",";
  line += "\"id\":" + *id_text + ",\"jsonrpc\":\"2.0\"";
  if (const auto it = response.find("result"); it != response.end()) line += ",\"result\":" + dump_line(*it);
  return line + "}";
}

json initialize_result(const json& params) {
  json version = default_protocol_version;
  if (params.is_object()) {
    const auto it = params.find("protocolVersion");
    if (it != params.end() && it->is_string()) version = *it;
  }
  return {{"protocolVersion", version},
          {"capabilities", {{"tools", json::object()}}},
          {"serverInfo", {{"name", "velora"}, {"version", server_version}}},
          {"instructions", instructions}};
}

// Whole lines written when building a reply failed or was not worth trying; built by hand, since nothing
// may be allocated for them.
constexpr std::string_view internal_error_line =
    R"({"error":{"code":-32603,"message":"Internal error"},"id":null,"jsonrpc":"2.0"})";
constexpr std::string_view too_large_line =
    R"({"error":{"code":-32600,"message":"Request too large"},"id":null,"jsonrpc":"2.0"})";
constexpr std::string_view too_deep_message = "Request too deep";

// The text and its line feed in one call where the system takes it whole, without copying a reply that may
// be megabytes long.
bool write_line(int fd, std::string_view text) {
  std::size_t done = 0;  // bytes of text and line feed written
  const std::size_t total = text.size() + 1;
  while (done < total) {
    iovec parts[2];
    int count = 0;
    if (done < text.size()) parts[count++] = {const_cast<char*>(text.data() + done), text.size() - done};
    parts[count++] = {const_cast<char*>("\n"), 1};
    const ssize_t n = ::writev(fd, parts, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string s(const json& value, std::string_view member) {
  if (!value.is_object()) return {};
  const auto it = value.find(member);
  if (it == value.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::uint64_t parse_wait_ms(const std::optional<std::string>& value) {
  if (!value) return default_wait_ms;
  std::string_view digits = *value;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return default_wait_ms;
  for (char c : digits) {
    if (c < '0' || c > '9') return default_wait_ms;
  }
  std::uint64_t ms = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  if (ec != std::errc() || end != digits.data() + digits.size()) return default_wait_ms;
  return ms;
}

server_settings settings_from_env(const env_lookup& env) {
  server_settings settings;
  settings.data_dir = tool_server_data_dir(env);
  settings.wait_ms = parse_wait_ms(unicode_value(env, "VELORA_MCP_WAIT_MS"));
  return settings;
}

json ok(const json& id, json result) {
  return {{"id", id}, {"jsonrpc", "2.0"}, {"result", std::move(result)}};
}

json error(const json& id, int code, std::string_view message) {
  return {{"error", {{"code", code}, {"message", message}}}, {"id", id}, {"jsonrpc", "2.0"}};
}

tool_reply call(const std::filesystem::path& data_dir, std::string_view name, const json& arguments,
                std::uint64_t wait_ms, const system_seam& system) {
  const tool_row* row = find_tool(name);
  if (row == nullptr) return unknown_tool(name);
  if (std::holds_alternative<read_handler>(row->handler)) {
    return read_tool(data_dir, name, arguments, days_since_epoch(system.unix_ms()));
  }
  return write_tool(data_dir, name, arguments, wait_ms, system);
}

std::optional<json> handle(const std::filesystem::path& data_dir, const json& request, std::uint64_t wait_ms,
                           const system_seam& system) {
  // Anything but one JSON-RPC 2.0 request is refused with an answer, as a client waits for one, and with the
  // id null, as it cannot be trusted.
  if (request.is_array()) return error(nullptr, -32600, "Batches are not supported");
  if (!request.is_object()) return error(nullptr, -32600, "Invalid Request");
  const auto id = request.find("id");
  if (id != request.end() && !echoed_id(*id)) {
    return error(nullptr, -32600, "Invalid Request");
  }
  if (const auto version = request.find("jsonrpc"); version == request.end() || *version != "2.0") {
    return error(nullptr, -32600, "Invalid Request");
  }
  if (id == request.end() || id->is_null()) return std::nullopt;
  const std::string method = s(request, "method");
  // Members are read in place: a request may be megabytes long, and copies of it would multiply that.
  static const json empty_object = json::object();
  const auto params_it = request.find("params");
  const json& params = params_it == request.end() ? empty_object : *params_it;

  if (method == "ping") return ok(*id, json::object());
  if (method == "initialize") return ok(*id, initialize_result(params));
  if (method == "tools/list") return ok(*id, {{"tools", tools()}});
  if (method == "tools/call") {
    const json* arguments = &empty_object;
    if (params.is_object()) {
      if (const auto it = params.find("arguments"); it != params.end()) arguments = &*it;
    }
    const tool_reply reply = call(data_dir, s(params, "name"), *arguments, wait_ms, system);
    return ok(*id, {{"content", json::array({{{"type", "text"}, {"text", reply.text}}})},
                    {"isError", reply.is_error}});
  }
  return error(*id, -32601, "Method not found");
}

line_outcome handle_line(std::string_view line, const server_settings& settings) {
  // Nothing may end the process but the end of its input: a failure inside one request (memory running out,
  // say) is answered as an internal error and the next line is read.
  std::optional<json> request;
  std::optional<std::string> id_text;
  try {
    if (!unicode::valid_utf8(line)) return {std::nullopt, true};
    if (unicode::is_blank(line)) return {};
    auto parsed = parse_request(line);
    if (!parsed) return {dump_line(error(nullptr, -32700, "Parse error")), false};
    request = std::move(parsed->value);
    id_text = std::move(parsed->id_text);
    if (parsed->too_deep) {
      // Refused, but answered with its id, so the client can match the answer instead of waiting for its own
      // timeout. A structured id may have lost its deep part, so only a plain one is echoed.
      json id = nullptr;
      if (request->is_object()) {
        if (const auto it = request->find("id"); it != request->end() && echoed_id(*it)) id = *it;
      }
      return {reply_line(error(id, -32600, too_deep_message), id_text), false};
    }
    const auto response = handle(settings.data_dir, *request, settings.wait_ms, *settings.system);
    if (!response) return {};
    return {reply_line(*response, id_text), false};
  } catch (...) {
  }
  try {
    const json* id = nullptr;
    if (request && request->is_object()) {
      if (const auto it = request->find("id"); it != request->end() && echoed_id(*it)) id = &*it;
    }
    return {reply_line(error(id != nullptr ? *id : json(nullptr), -32603, "Internal error"), id_text), false};
  } catch (...) {
    return {std::string(internal_error_line), false};
  }
}

int serve(int input_fd, int output_fd, const server_settings& settings) {
  std::string pending;
  std::size_t begin = 0;    // start of the next line in pending
  std::size_t scanned = 0;  // pending holds no line feed between begin and here
  bool at_end = false;
  bool skipping = false;  // inside a line that was too long, up to its line feed
  char buffer[1 << 16];
  const auto reply = [output_fd](std::string_view text) { return write_line(output_fd, text); };
  while (true) {
    const std::size_t lf = pending.find('\n', scanned);
    std::string_view line;
    if (skipping) {
      if (lf != std::string::npos) {
        skipping = false;
        begin = scanned = lf + 1;
        continue;
      }
      pending.clear();
      begin = scanned = 0;
      if (at_end) return 0;
    }
    if (lf != std::string::npos) {
      line = std::string_view(pending).substr(begin, lf - begin);
    } else if (!at_end) {
      // One byte more than the limit may be the carriage return before the line feed.
      if (!skipping && pending.size() - begin > max_line_length + 1) {
        if (!reply(too_large_line)) return 0;
        skipping = true;
        continue;
      }
      pending.erase(0, begin);
      begin = 0;
      scanned = pending.size();
      const ssize_t n = ::read(input_fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return 0;  // a line that cannot be read ends the server
      if (n == 0) at_end = true;
      const std::string_view chunk(buffer, static_cast<std::size_t>(n));
      try {
        pending.append(chunk);
      } catch (const std::bad_alloc&) {
        // No room for this line: it is answered and dropped like one that is too long.
        pending = std::string();
        if (!reply(internal_error_line)) return 0;
        const std::size_t end = chunk.find('\n');
        skipping = end == std::string_view::npos;
        if (!skipping) pending.assign(chunk.substr(end + 1));
        begin = scanned = 0;
      }
      continue;
    } else if (begin < pending.size()) {
      line = std::string_view(pending).substr(begin);  // a last line without a line feed
    } else {
      return 0;
    }
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > max_line_length) {
      if (!reply(too_large_line)) return 0;
    } else {
      const line_outcome outcome = handle_line(line, settings);
      if (outcome.stop) return 0;
      if (outcome.reply && !reply(*outcome.reply)) return 0;
    }
    if (lf == std::string::npos) return 0;
    begin = scanned = lf + 1;
  }
}

int run() {
  // A closed output pipe must end the loop through a failed write, not kill the process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return serve(STDIN_FILENO, STDOUT_FILENO, settings_from_env());
  } catch (...) {
    return 0;  // the loop already answers every failure of a request; this only keeps the process quiet
  }
}

}  // namespace velora_crm_lib::mcp
