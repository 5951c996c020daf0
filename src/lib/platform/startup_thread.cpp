/*
 * Runs a job on a new pthread and blocks until it ends. Name and job cross over in one heap object
 * whose ownership passes to the thread once creation succeeds.
 */
#include "lib/platform/startup_thread.h"

#include <pthread.h>

#include <memory>

#include "common/os_error.h"
#include "lib/platform/fatal.h"

namespace velora_crm_lib {

std::string kernel_thread_name(const std::string& name) { return name.substr(0, 15); }

namespace {

struct thread_job {
  std::string name;
  std::function<void()> job;
};

void* thread_main(void* raw) {
  std::unique_ptr<thread_job> job(static_cast<thread_job*>(raw));
  // The kernel call refuses names over its limit, hence the shortened form; reports get the full
  // name.
  pthread_setname_np(pthread_self(), kernel_thread_name(job->name).c_str());
  set_report_thread_name(job->name);
  job->job();
  return nullptr;
}

}  // namespace

status run_joined_thread(const std::string& name, std::size_t stack_bytes, std::function<void()> job) {
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return make_error(os_error_text(rc));
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  auto payload = std::make_unique<thread_job>(thread_job{name, std::move(job)});
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, payload.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return make_error(os_error_text(rc));
  // The thread may already have deleted the object, which is harmless because release() only
  // forgets the pointer. On the failure path above, the unique_ptr still frees it.
  payload.release();  // the thread owns it now
  pthread_join(thread, nullptr);
  return ok_status();
}

}  // namespace velora_crm_lib
