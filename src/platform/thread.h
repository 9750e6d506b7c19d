// A thread with a stack of a chosen size, run to its end before the call returns.
#pragma once
#include <cstddef>
#include <functional>

#include "result.h"

namespace yut {

// Runs `work` on a new thread whose stack is `stack_bytes` and waits for it. Fails only when the
// thread cannot be created (the system's text).
Result<void> run_on_thread(std::size_t stack_bytes, std::function<void()> work);

} // namespace yut
