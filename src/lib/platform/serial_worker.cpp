#include "lib/platform/serial_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace velora_crm_lib {

struct serial_worker::queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;  // guarded by mutex, as are the two flags
  bool started = false;
  bool stopped = false;
};

void serial_worker::drain(const std::shared_ptr<queue>& q) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(q->mutex);
      q->wake.wait(lock, [&] { return q->stopped || !q->tasks.empty(); });
      if (q->stopped) return;
      task = std::move(q->tasks.front());
      q->tasks.pop_front();
    }
    task();
  }
}

serial_worker::serial_worker() : queue_(std::make_shared<queue>()) {}

serial_worker::~serial_worker() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopped = true;
    dropped.swap(queue_->tasks);
  }
  queue_->wake.notify_all();
}

void serial_worker::post(std::function<void()> task) {
  bool start = false;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back(std::move(task));
    start = !std::exchange(queue_->started, true);
  }
  // The thread holds the queue itself, so it may outlive the worker while its last task finishes.
  if (start) std::thread([q = queue_] { drain(q); }).detach();
  queue_->wake.notify_one();
}

}  // namespace velora_crm_lib
