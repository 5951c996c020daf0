#include "lib/bridge/script_bridge.h"

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/bridge/fetched_replies.h"
#include "lib/bridge/page_shim.h"
#include "lib/context/app_page.h"
#include "lib/platform/gobject_ref.h"
#include "lib/platform/signal_state.h"

namespace velora_crm_lib::bridge {
namespace {

struct bridge_state {
  WebKitWebView* view;  // lives as long as the process: the bridge is window main's
  std::shared_ptr<const command_router> router;
  std::string window_label;
};

// A reply this large (a backup file) is fetched by the page, and worth handing its memory back to the system for.
constexpr std::size_t large_reply = std::size_t{1} << 20;

// The bytes of a text, handed to the engine without a copy; freed with the GBytes.
template <typename Bytes>
GBytes* owned_bytes(Bytes bytes) {
  auto* held = new Bytes(std::move(bytes));
  return g_bytes_new_with_free_func(held->data(), held->size(), [](void* data) { delete static_cast<Bytes*>(data); },
                                    held);
}

struct message_reply_unref {
  void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};

std::string shown_uri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri == nullptr ? std::string() : std::string(uri);
}

// The pieces of JSON text a reply holds (the parts of a records file), in the order it is written.
void collect_pieces(nlohmann::json& value, std::vector<std::vector<std::uint8_t>*>& pieces) {
  if (auto* piece = json_text_of(value)) return pieces.push_back(const_cast<std::vector<std::uint8_t>*>(piece));
  if (value.is_structured())
    for (auto& inner : value) collect_pieces(inner, pieces);
}

// The reply's text, each piece written by `piece` in turn; the rest escaped to ASCII, as dump() writes it.
template <typename Piece>
void write_answer(const nlohmann::json& value, std::string& out, Piece&& piece) {
  const auto write_plain = [&](const nlohmann::json& plain) {
    out += plain.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  };
  if (json_text_of(value) != nullptr) return piece(out);
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [name, inner] : value.items()) {
      if (!first) out += ',';
      first = false;
      write_plain(nlohmann::json(name));
      out += ':';
      write_answer(inner, out, piece);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      write_answer(value[i], out, piece);
    }
    out += ']';
  } else {
    write_plain(value);
  }
}

// A reply whose pieces add up to a large answer has each piece kept to be fetched, its address written in its
// place, so that the page parses one at a time and no copy of the whole is made; without random bytes to name
// them, or for a small answer, the pieces are written in. Gives the bytes the pieces hold.
std::size_t answer_with_pieces(WebKitScriptMessageReply* reply, JSCContext* js, nlohmann::json value,
                               std::vector<std::vector<std::uint8_t>*> found) {
  std::vector<GBytes*> pieces;
  std::size_t size = 0;
  for (auto* piece : found) {
    pieces.push_back(owned_bytes(std::move(*piece)));
    size += g_bytes_get_size(pieces.back());
  }
  std::vector<std::string> paths;
  if (size >= large_reply) {
    for (GBytes* piece : pieces) {
      auto path = large_replies().keep(piece);
      if (!path) break;
      paths.push_back(std::move(*path));
    }
    if (paths.size() < pieces.size()) {
      for (const auto& path : paths) g_bytes_unref(large_replies().take(path));
      paths.clear();
    }
  }
  std::string text;
  std::size_t next = 0;
  write_answer(value, text, [&](std::string& out) {
    if (!paths.empty()) {
      out += nlohmann::json(paths[next++]).dump();
      return;
    }
    gsize length = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(pieces[next++], &length));
    out.append(data, length);
  });
  for (GBytes* piece : pieces) g_bytes_unref(piece);
  value = nlohmann::json();
  g_autoptr(GBytes) bytes = owned_bytes(std::move(text));
  g_autoptr(JSCValue) answer = jsc_value_new_string_from_bytes(js, bytes);
  webkit_script_message_reply_return_value(reply, answer);
  return size;
}

// Sends the answer and gives its size in bytes.
std::size_t answer_with(WebKitScriptMessageReply* reply, JSCContext* js, nlohmann::json value) {
  std::vector<std::vector<std::uint8_t>*> pieces;
  collect_pieces(value, pieces);
  if (!pieces.empty()) return answer_with_pieces(reply, js, std::move(value), std::move(pieces));
  // Written escaped to ASCII, so the engine keeps it one byte a character, here and in the page's copies on the
  // way to its parse, where any Turkish letter would make the whole of a large answer two bytes a character.
  g_autoptr(GBytes) text = owned_bytes(value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
  value = nlohmann::json();
  const std::size_t sent = g_bytes_get_size(text);
  g_autoptr(JSCValue) answer = nullptr;
  // The page fetches a large answer from the app's origin: only its bytes stay here, streamed to the page.
  if (const auto path = sent >= large_reply ? large_replies().keep(text) : std::nullopt) {
    answer = jsc_value_new_object(js, nullptr, nullptr);
    g_autoptr(JSCValue) address = jsc_value_new_string(js, path->c_str());
    jsc_value_object_set_property(answer, "fetch", address);
  } else {
    answer = jsc_value_new_string_from_bytes(js, text);
  }
  webkit_script_message_reply_return_value(reply, answer);
  return sent;
}

// Keeps WebKit's reply object and the script context until the one answer goes out.
reply_handle::sink web_reply(const bridge_state& state, WebKitScriptMessageReply* reply,
                             JSCContext* context) {
  auto held = std::make_shared<std::unique_ptr<WebKitScriptMessageReply, message_reply_unref>>(
      webkit_script_message_reply_ref(reply));
  auto js = std::make_shared<gobject_ref<JSCContext>>(
      gobject_ref<JSCContext>::adopt(JSC_CONTEXT(g_object_ref(context))));
  WebKitWebView* view = state.view;
  return [held, js, view](reply_value value) {
    if (value.ok() && !is_app_address(shown_uri(view)))
      value = make_error("the page changed before the command answered");
    if (!value.ok()) {
      webkit_script_message_reply_return_error_message(held->get(), value.error().c_str());
      return;
    }
    const std::size_t sent = answer_with(held->get(), js->get(), std::move(value.value()));
    // The records read at a start (megabytes, read on a worker thread) are held until here; freed, the allocator
    // keeps the pages for later unless asked to give them back.
    if (sent >= large_reply) ::malloc_trim(0);
  };
}

gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                 gpointer data) {
  const auto& state = *static_cast<const bridge_state*>(data);
  reply_handle answer(web_reply(state, reply, jsc_value_get_context(message)));
  if (!jsc_value_is_string(message)) {
    answer.send(make_error("invalid call: expected the JSON text of {cmd, args}"));
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  nlohmann::json call = nlohmann::json::parse(text, nullptr, false);
  if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
    answer.send(make_error("invalid call: expected the JSON text of {cmd, args}"));
    return TRUE;
  }
  nlohmann::json args = call.contains("args") ? std::move(call["args"]) : nlohmann::json::object();
  state.router->dispatch(page_caller(state.window_label, shown_uri(state.view)),
                         call["cmd"].get<std::string>(), std::move(args), std::move(answer));
  return TRUE;
}

// Both scripts go into the top frame of app pages only; frames and other pages get neither.
void add_page_scripts(WebKitUserContentManager* ucm) {
  const char* const* app_pages = app_page_patterns();
  g_autoptr(WebKitUserScript) relay = webkit_user_script_new_for_world(
      bridge_world_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      bridge_world_name, app_pages, nullptr);
  webkit_user_content_manager_add_script(ucm, relay);
  g_autoptr(WebKitUserScript) shim =
      webkit_user_script_new(page_shim_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, app_pages, nullptr);
  webkit_user_content_manager_add_script(ucm, shim);
}

}  // namespace

void install_script_bridge(WebKitWebView* view, WebKitUserContentManager* ucm,
                           std::shared_ptr<const command_router> router, std::string window_label) {
  add_page_scripts(ucm);
  const std::string signal = std::string("script-message-with-reply-received::") + message_handler_name;
  connect_with_state(
      ucm, signal.c_str(), G_CALLBACK(on_call),
      std::make_unique<bridge_state>(bridge_state{view, std::move(router), std::move(window_label)}));
  // In the bridge world only: the page's world, in any frame, has no handler to post to.
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, message_handler_name,
                                                                         bridge_world_name);
}

}  // namespace velora_crm_lib::bridge
