// The blocking pool: runs jobs that may block for a long time (a child program's run, an
// installation that can last hours) on worker threads, never on the caller's thread.
//
// Workers are started on demand up to kMaxBlockingThreads and an idle worker lingers for
// kBlockingIdle before it ends, so bursts reuse threads and a quiet process keeps none. A job
// waits in the queue only when every one of the kMaxBlockingThreads workers is busy.
//
// A job that throws does not end the process: the pool catches the exception at its boundary,
// writes one line to standard error and goes on. A caller that needs the job's outcome or the
// failure's text uses run_blocking, which hands both back.
//
// The workers of child runs (start_worker) come from a pool of their own, with the same idle
// rule but no cap and no queue: a reader that waited for a busy pool would stall its child.
#pragma once
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "result.h"

namespace yut {

inline constexpr std::size_t kMaxBlockingThreads = 512;
inline constexpr std::chrono::seconds kBlockingIdle{10};

// Queues `job` and returns at once. Nothing waits for it.
void spawn_blocking(std::function<void()> job);

// Starts `job` on an idle worker of the run pool, or on a new thread when none is idle; it never
// waits behind another job. Fails with the system's text when no thread can be started, and then
// `job` never runs.
Result<void> start_worker(std::function<void()> job);

// Tests stand in for a system out of threads here: while a fault is set, start_worker asks it
// before anything else and, when it gives an error, fails with that text. An empty function
// clears it.
using WorkerStartFault = std::function<Result<void>()>;
void set_worker_start_fault(WorkerStartFault fault);

// The run pool's workers at a job now. Once every run has returned it falls to zero, as each
// worker goes back to wait for the next job.
std::size_t busy_run_workers();

// The text the pool gives for a job that ended with an exception instead of its value.
std::string blocking_failure_text(std::exception_ptr error);

// Runs `job` on the pool; the future gives its value, or the pool's description of the failure
// when the job threw ("blocking job panicked: <what>").
template <class F> auto run_blocking(F job) -> std::future<Result<std::invoke_result_t<F &>>> {
  using T = std::invoke_result_t<F &>;
  auto promise = std::make_shared<std::promise<Result<T>>>();
  auto future = promise->get_future();
  // std::function wants a copyable callable; share the job so move-only ones work too.
  auto task = std::make_shared<F>(std::move(job));
  spawn_blocking([promise, task] {
    try {
      if constexpr (std::is_void_v<T>) {
        (*task)();
        promise->set_value(Result<void>{});
      } else {
        promise->set_value(Result<T>{(*task)()});
      }
    } catch (...) {
      promise->set_value(fail(blocking_failure_text(std::current_exception())));
    }
  });
  return future;
}

} // namespace yut
