#pragma once
// C++ callables handed to the main loop and to GIO's asynchronous calls. Each goes with its source or its
// call and is deleted once it has run, or with the source when that is removed first.

#include <gio/gio.h>

#include <chrono>
#include <functional>

namespace velora_crm_lib {

// Runs `task` once on the default main context, at the next turn of the loop with nothing more urgent.
void run_when_idle(std::function<void()> task, int priority = G_PRIORITY_DEFAULT_IDLE);

// Runs `task` once after `delay`; the id removes it with g_source_remove before it has run.
guint run_after(std::chrono::milliseconds delay, std::function<void()> task);

// The callback and user data of one GIO *_async call: `then` runs once with the call's source and result.
struct async_ready {
  GAsyncReadyCallback callback;
  gpointer data;
};
async_ready when_ready(std::function<void(GObject* source, GAsyncResult* result)> then);

}  // namespace velora_crm_lib
