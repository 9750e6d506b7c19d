#include "pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/append.h"
#include "platform/os_error.h"

namespace yut {

namespace {

// Never destroyed: detached workers may still be running while the process exits.
struct Pool {
  std::mutex lock;
  std::condition_variable work;
  std::deque<std::function<void()>> queue;
  std::size_t threads = 0;
  std::size_t idle = 0;
};

Pool &blocking_pool() {
  static Pool *instance = new Pool;
  return *instance;
}

Pool &run_pool() {
  static Pool *instance = new Pool;
  return *instance;
}

// Guarded by the run pool's lock.
WorkerStartFault &worker_start_fault() {
  static WorkerStartFault *fault = new WorkerStartFault;
  return *fault;
}

void run_guarded(std::function<void()> &job) {
  try {
    job();
  } catch (...) {
    write_to_stderr(blocking_failure_text(std::current_exception()) + "\n");
  }
}

void worker(Pool &p) {
  std::unique_lock lock(p.lock);
  for (;;) {
    ++p.idle;
    const bool woke = p.work.wait_for(lock, kBlockingIdle, [&] { return !p.queue.empty(); });
    --p.idle;
    if (!woke) {
      --p.threads;
      return;
    }
    std::function<void()> job = std::move(p.queue.front());
    p.queue.pop_front();
    lock.unlock();
    run_guarded(job);
    job = nullptr; // release what the job holds before waiting again
    lock.lock();
  }
}

} // namespace

std::string blocking_failure_text(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception &e) {
    return std::string("blocking job panicked: ") + e.what();
  } catch (...) {
    return "blocking job panicked";
  }
}

void spawn_blocking(std::function<void()> job) {
  Pool &p = blocking_pool();
  std::unique_lock lock(p.lock);
  p.queue.push_back(std::move(job));
  // Every idle worker already has a queued job to take: start another unless at the cap.
  if (p.idle >= p.queue.size() || p.threads >= kMaxBlockingThreads) {
    p.work.notify_one();
    return;
  }
  ++p.threads;
  lock.unlock();
  try {
    std::thread(worker, std::ref(p)).detach();
  } catch (...) {
    // No thread to be had now: the job stays queued for the next worker that frees up or
    // starts with a later job.
    lock.lock();
    --p.threads;
    write_to_stderr("blocking pool: unable to start a worker thread\n");
  }
}

std::size_t busy_run_workers() {
  Pool &p = run_pool();
  std::lock_guard lock(p.lock);
  return p.threads - p.idle;
}

void set_worker_start_fault(WorkerStartFault fault) {
  Pool &p = run_pool();
  std::lock_guard lock(p.lock);
  worker_start_fault() = std::move(fault);
}

Result<void> start_worker(std::function<void()> job) {
  Pool &p = run_pool();
  std::unique_lock lock(p.lock);
  if (const WorkerStartFault &fault = worker_start_fault()) {
    if (auto refused = fault(); !refused) {
      return refused;
    }
  }
  // A worker is sure for every queued job before this one is queued, so none ever waits.
  if (p.idle < p.queue.size() + 1) {
    ++p.threads;
    lock.unlock();
    try {
      std::thread(worker, std::ref(p)).detach();
    } catch (const std::system_error &error) {
      lock.lock();
      --p.threads;
      return fail(os_error_text(error.code()));
    }
    lock.lock();
  }
  p.queue.push_back(std::move(job));
  p.work.notify_one();
  return {};
}

} // namespace yut
