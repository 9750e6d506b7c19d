/*
 * Runs a job on a Windows thread with the asked stack size and waits for it to end.
 */
#include "platform/thread.h"

#include <windows.h>

#include "platform/os_error.h"

namespace yut {

namespace {

DWORD WINAPI trampoline(void *work) {
  (*static_cast<std::function<void()> *>(work))();
  return 0;
}

} // namespace

Result<void> run_on_thread(std::size_t stack_bytes, std::function<void()> work) {
  // The size only reserves the stack; `work` stays in this frame until the wait returns.
  HANDLE thread = ::CreateThread(nullptr, stack_bytes, trampoline, &work,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    return fail(os_error_text(static_cast<int>(::GetLastError())));
  }
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  return {};
}

} // namespace yut
