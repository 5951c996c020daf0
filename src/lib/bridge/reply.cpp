#include "lib/bridge/reply.h"

#include <glib.h>

#include <memory>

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
  g_autoptr(GSource) source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, g_main_context_default());
}

}  // namespace velora_crm_lib::bridge
