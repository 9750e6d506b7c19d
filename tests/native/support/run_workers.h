// Waiting for the run pool's workers in tests.
#pragma once
#include "pool.h"

#include <chrono>
#include <thread>

namespace yut::test {

// Whether every worker of the runs and jobs so far is back waiting for a job within 10 s: one
// that still hung on a pipe or a job would never be.
inline bool run_workers_back() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (busy_run_workers() != 0) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

} // namespace yut::test
