#include "lib/bridge/reply.h"

#include <glib.h>

#include <memory>

#include "lib/platform/loop_callbacks.h"

namespace velora_crm_lib::bridge {

reply_handle& reply_handle::operator=(reply_handle&& other) noexcept {
  if (this != &other) {
    if (sink_) send(make_error("command ended without a reply"));
    sink_ = std::exchange(other.sink_, nullptr);
  }
  return *this;
}

reply_handle::~reply_handle() {
  if (sink_) send(make_error("command ended without a reply"));
}

void reply_handle::send(reply_value value) {
  sink to = std::exchange(sink_, nullptr);
  if (to) to(std::move(value));
}

void reply_handle::send_from_worker(reply_value value) {
  auto shared = std::make_shared<std::pair<reply_handle, reply_value>>(std::move(*this), std::move(value));
  run_on_main([shared] { shared->first.send(std::move(shared->second)); });
}

namespace {
// The subtype that marks a binary value as JSON text rather than bytes.
constexpr std::uint64_t json_text_subtype = 0x4a;
}  // namespace

nlohmann::json json_text_value(std::vector<std::uint8_t> text) {
  return nlohmann::json::binary(std::move(text), json_text_subtype);
}

const std::vector<std::uint8_t>* json_text_of(const nlohmann::json& value) {
  if (!value.is_binary()) return nullptr;
  const auto& bytes = value.get_binary();
  return bytes.has_subtype() && bytes.subtype() == json_text_subtype ? &bytes : nullptr;
}

void run_on_main(std::function<void()> task) {
  // Always queued: g_main_context_invoke would run the task on a worker that happens to acquire the context.
  run_when_idle(std::move(task), G_PRIORITY_DEFAULT);
}

}  // namespace velora_crm_lib::bridge
