#include "pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/append.h"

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

Pool &pool() {
  static Pool *instance = new Pool;
  return *instance;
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
  Pool &p = pool();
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

} // namespace yut
