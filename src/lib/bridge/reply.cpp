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

void run_on_main(std::function<void()> task) {
  // Always queued: g_main_context_invoke would run the task on a worker that happens to acquire the context.
  run_when_idle(std::move(task), G_PRIORITY_DEFAULT);
}

}  // namespace velora_crm_lib::bridge
