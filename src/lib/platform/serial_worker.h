#pragma once
// One background thread that runs posted tasks one after another, in the order they came.

#include <functional>
#include <memory>

namespace velora_crm_lib {

class serial_worker {
 public:
  serial_worker();
  // The task under way finishes on its own (quitting never waits for a slow child process); the tasks still
  // waiting are dropped on the calling thread.
  ~serial_worker();
  serial_worker(const serial_worker&) = delete;
  serial_worker& operator=(const serial_worker&) = delete;

  // The thread starts with the first task, so a worker that is never used costs nothing.
  void post(std::function<void()> task);

 private:
  struct queue;
  static void drain(const std::shared_ptr<queue>& q);
  std::shared_ptr<queue> queue_;
};

}  // namespace velora_crm_lib
