/*
 * Moves C++ callables to the heap so they can travel through GLib's untyped data pointers. Loop
 * sources free theirs through a destroy notification, while a GIO call has none, so its callback
 * frees the callable itself.
 */
#include "lib/platform/loop_callbacks.h"

#include <memory>
#include <utility>

namespace velora_crm_lib {

namespace {

using task_type = std::function<void()>;
using ready_type = std::function<void(GObject*, GAsyncResult*)>;

gboolean run_task_once(gpointer data) {
  (*static_cast<task_type*>(data))();
  // Removing the source triggers delete_task, so the task must not be deleted here as well.
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<task_type*>(data); }

}  // namespace

void run_when_idle(std::function<void()> task, int priority) {
  g_idle_add_full(priority, run_task_once, new task_type(std::move(task)), delete_task);
}

guint run_after(std::chrono::milliseconds delay, std::function<void()> task) {
  return g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_task_once,
                            new task_type(std::move(task)), delete_task);
}

async_ready when_ready(std::function<void(GObject* source, GAsyncResult* result)> then) {
  return {[](GObject* source, GAsyncResult* result, gpointer data) {
            // Ownership is taken before the call, so the pair from when_ready serves exactly one
            // asynchronous call.
            std::unique_ptr<ready_type> owned(static_cast<ready_type*>(data));
            (*owned)(source, result);
          },
          new ready_type(std::move(then))};
}

}  // namespace velora_crm_lib
