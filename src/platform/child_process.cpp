// The parts of child processes that are the same on every system.
#include "platform/child_process.h"

namespace yut {

PipeEnd &PipeEnd::operator=(PipeEnd &&other) noexcept {
  // Without this self-move guard, close() would release the handle this object still holds.
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

void PipeEnd::close() { close_native_handle(handle_); }

// Each moved-from field gets its empty value (-1, kNoHandle, false, no code), so the source's
// destructor closes nothing.
ChildProcess::ChildProcess(ChildProcess &&other) noexcept
    : id_(std::exchange(other.id_, -1)), exit_handle_(std::exchange(other.exit_handle_, kNoHandle)),
      reaped_(std::exchange(other.reaped_, false)), code_(std::exchange(other.code_, {})) {}

ChildProcess &ChildProcess::operator=(ChildProcess &&other) noexcept {
  if (this != &other) {
    // The handle this object owned is closed before it is replaced, since nothing else holds it.
    close_native_handle(exit_handle_);
    id_ = std::exchange(other.id_, -1);
    exit_handle_ = std::exchange(other.exit_handle_, kNoHandle);
    reaped_ = std::exchange(other.reaped_, false);
    code_ = std::exchange(other.code_, {});
  }
  return *this;
}

ChildProcess::~ChildProcess() { close_native_handle(exit_handle_); }

} // namespace yut
