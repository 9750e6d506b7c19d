/*
 * Runs a job on a pthread with the asked stack size and joins it; passing `work` by address holds
 * because this frame waits for the thread.
 */
#include "platform/thread.h"

#include <pthread.h>

#include "platform/os_error.h"

namespace yut {

namespace {

void *trampoline(void *work) {
  (*static_cast<std::function<void()> *>(work))();
  return nullptr;
}

} // namespace

Result<void> run_on_thread(std::size_t stack_bytes, std::function<void()> work) {
  pthread_attr_t attr;
  if (int error = pthread_attr_init(&attr); error != 0) {
    return fail(os_error_text(error));
  }
  // A refused stack size skips creation and is reported like a failed create.
  int error = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attr, trampoline, &work);
  }
  pthread_attr_destroy(&attr);
  if (error != 0) {
    return fail(os_error_text(error));
  }
  pthread_join(thread, nullptr);
  return {};
}

} // namespace yut
