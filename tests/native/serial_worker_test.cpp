// The worker behind slow native commands: one thread, tasks in the order they came, waiting tasks dropped.
#include "lib/platform/serial_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using velora_crm_lib::serial_worker;

TEST(SerialWorker, RunsTasksInOrderOnOneOtherThread) {
  std::mutex mutex;
  std::condition_variable done;
  std::vector<int> order;
  std::set<std::thread::id> threads;
  {
    serial_worker worker;
    for (int i = 0; i < 20; ++i) {
      // i is captured by value because the loop changes it while tasks may still be waiting; the
      // rest is shared by reference and guarded by the mutex.
      worker.post([&, i] {
        std::lock_guard lock(mutex);
        order.push_back(i);
        threads.insert(std::this_thread::get_id());
        done.notify_all();
      });
    }
    std::unique_lock lock(mutex);
    // Waiting releases the mutex so the tasks can run, and the time limit turns a lost task into a
    // failure instead of a hang.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() == 20; }));
  }
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(SerialWorker, DroppingItLetsTheRunningTaskFinishAndDropsTheWaitingOnes) {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool release = false;
  bool finished = false;
  auto waiting = std::make_shared<int>(0);
  {
    serial_worker worker;
    // This task holds the worker's only thread until release is set, which happens after the
    // worker is gone. A destructor that waited for the running task would therefore never return.
    worker.post([&] {
      std::unique_lock lock(mutex);
      started = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
      finished = true;
      // Notifying under the lock keeps the test from waking and destroying these variables while
      // the task still uses the condition variable.
      changed.notify_all();
    });
    // The captured copy raises the use count to 2; it falls back to 1 once the queued task is
    // destroyed unrun.
    worker.post([waiting] { ++*waiting; });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return started; }));
  }
  // The waiting task went with the worker, on this thread; the running one still holds the thread.
  EXPECT_EQ(waiting.use_count(), 1);
  std::unique_lock lock(mutex);
  release = true;
  changed.notify_all();
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }));
  EXPECT_EQ(*waiting, 0);
}

}  // namespace
