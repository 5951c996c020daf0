// Callables handed to the main loop and to GIO's asynchronous calls: each runs once, and nothing of it is
// left once it has run or its source was removed before.
#include "lib/platform/loop_callbacks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using namespace velora_crm_lib;

TEST(LoopCallbacks, EachRunsOnceAndIsFreedWithItsSource) {
  // Every callable holds a copy: the count falls back to one once all of them are gone.
  auto held = std::make_shared<int>(0);
  int idle_runs = 0, timer_runs = 0, ready_runs = 0;
  run_when_idle([held, &idle_runs] { ++idle_runs; });
  g_source_remove(run_after(1ms, [held, &timer_runs] { timer_runs += 100; }));
  run_after(1ms, [held, &timer_runs] { ++timer_runs; });
  const async_ready ready = when_ready([held, &ready_runs](GObject*, GAsyncResult* result) {
    if (g_task_propagate_boolean(G_TASK(result), nullptr)) ++ready_runs;
  });
  GTask* task = g_task_new(nullptr, nullptr, ready.callback, ready.data);
  g_task_return_boolean(task, TRUE);
  g_object_unref(task);

  const auto end = std::chrono::steady_clock::now() + 10s;
  while (held.use_count() > 1 && std::chrono::steady_clock::now() < end)
    g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(held.use_count(), 1);
  // A few more turns of the loop: nothing runs a second time.
  for (int i = 0; i < 5; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(idle_runs, 1);
  EXPECT_EQ(timer_runs, 1);
  EXPECT_EQ(ready_runs, 1);
}

}  // namespace
