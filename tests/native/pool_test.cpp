/*
 * Tests two pools. The blocking pool runs jobs through run_blocking, which returns a future of a
 * result holding either the job's value or an error text, and spawn_blocking, which discards the
 * outcome; the tests check that jobs run off the caller's thread, that many blocked jobs run side
 * by side, and that a thrown exception becomes an error. The run workers, started by start_worker,
 * are checked for starting a job at once and for reusing idle threads, with each round waiting for
 * test::run_workers_back before the next job.
 */
#include "pool.h"
#include "support/run_workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace yut {
namespace {

using namespace std::chrono_literals;

TEST(BlockingPool, RunsJobsOffTheCallersThread) {
  auto ran_on = run_blocking([] { return std::this_thread::get_id(); });
  ASSERT_EQ(ran_on.wait_for(10s), std::future_status::ready);
  const auto id = ran_on.get();
  // The future holds a result; this checks it carries a value and not an error before it is
  // dereferenced.
  ASSERT_TRUE(id);
  EXPECT_NE(*id, std::this_thread::get_id());
}

// Jobs that block until all of them are running at once: a pool that made any of them wait
// for another to finish would never let them meet.
TEST(BlockingPool, ManyBlockedJobsRunSideBySide) {
  constexpr int kJobs = 100;
  std::mutex lock;
  std::condition_variable changed;
  int started = 0;
  int met = 0;
  int finished = 0;
  for (int i = 0; i < kJobs; ++i) {
    spawn_blocking([&] {
      std::unique_lock guard(lock);
      ++started;
      changed.notify_all();
      // wait_for releases the lock while waiting, so the other jobs can start; a job counts as met
      // only if all 100 had started within its 20 s, so a pool running fewer than 100 at once
      // leaves met short.
      if (changed.wait_for(guard, 20s, [&] { return started == kJobs; })) {
        ++met;
      }
      ++finished;
      changed.notify_all();
    });
  }
  std::unique_lock guard(lock);
  // A pool that ran the jobs in turn would have each one wait out its 20 s, so this 30 s wait
  // fails the test instead of letting it hang.
  ASSERT_TRUE(changed.wait_for(guard, 30s, [&] { return finished == kJobs; }));
  EXPECT_EQ(met, kJobs);
}

TEST(BlockingPool, AThrowingJobDoesNotEndTheProcess) {
  spawn_blocking([] { throw std::runtime_error("boom"); });
  spawn_blocking([] { throw 42; });

  auto failed = run_blocking([]() -> int { throw std::runtime_error("boom"); });
  ASSERT_EQ(failed.wait_for(10s), std::future_status::ready);
  const auto outcome = failed.get();
  ASSERT_FALSE(outcome);
  // A thrown std::exception gives the fixed prefix, then ": " and its message; a throw of anything
  // else, such as 42, gives the prefix alone.
  EXPECT_EQ(outcome.error(), "blocking job panicked: boom");

  auto odd = run_blocking([] { throw 42; });
  ASSERT_EQ(odd.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(odd.get().error(), "blocking job panicked");

  // The pool keeps working, also for jobs that own what they carry.
  auto owned = std::make_unique<int>(7);
  // The capture is move-only, so the pool must accept a job that cannot be copied.
  auto value = run_blocking([owned = std::move(owned)] { return *owned * 6; });
  ASSERT_EQ(value.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(value.get().value(), 42);

  auto done = run_blocking([] {});
  ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(done.get());
}

// Run workers: a job never waits behind a busy one, and an idle worker is used again rather
// than a thread started for each job.
TEST(RunPool, JobsStartAtOnceAndIdleWorkersAreReused) {
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  std::thread::id first;
  std::thread::id second;
  // The first job records its thread and then stays busy until released, so the second job can
  // record its thread only if it started on another worker.
  ASSERT_TRUE(start_worker([&] {
    std::unique_lock guard(lock);
    first = std::this_thread::get_id();
    changed.notify_all();
    changed.wait_for(guard, 20s, [&] { return released; });
  }));
  ASSERT_TRUE(start_worker([&] {
    std::lock_guard guard(lock);
    second = std::this_thread::get_id();
    changed.notify_all();
  }));
  {
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 10s, [&] {
      return first != std::thread::id{} && second != std::thread::id{};
    })) << "the second job waited behind the first";
    EXPECT_NE(first, second);
    released = true;
    changed.notify_all();
  }
  // After the release both workers are idle; every later job must then run on one of those two
  // threads.
  ASSERT_TRUE(test::run_workers_back());

  std::set<std::thread::id> later;
  // Two rounds, each waiting for the workers to come back before the next start, so an idle worker
  // is always available.
  for (int i = 0; i < 2; ++i) {
    std::promise<std::thread::id> ran;
    auto id = ran.get_future();
    ASSERT_TRUE(start_worker([&] { ran.set_value(std::this_thread::get_id()); }));
    ASSERT_EQ(id.wait_for(10s), std::future_status::ready);
    later.insert(id.get());
    ASSERT_TRUE(test::run_workers_back());
  }
  for (const auto &id : later) {
    EXPECT_TRUE(id == first || id == second) << "a new thread ran a job while workers were idle";
  }
}

} // namespace
} // namespace yut
