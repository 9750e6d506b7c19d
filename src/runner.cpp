#include "runner.h"

#include "platform/child_process.h"
#include "pool.h"
#include "text.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <span>

namespace yut {

namespace {

using Clock = std::chrono::steady_clock;

// Standard output is read through a buffer of this size; a longer line is gathered whole.
constexpr std::size_t kReadBufferSize = 8192;
// Reads that find more waiting gather into one queued block of up to this size.
constexpr std::size_t kBlockBytes = 64 * 1024;

RunResult failed(std::string text) {
  return std::unexpected(RunError{RunError::Kind::Failed, std::move(text)});
}

RunResult limit_ran_out(RunError::Kind kind) { return std::unexpected(RunError{kind, {}}); }

// The unbounded line queue between the stdout reader (one producer) and the run's own thread
// (one consumer). Lines travel in blocks: one block holds the whole lines of one read, decoded
// and each with its line end, so a fast child costs one lock and one allocation per buffer
// rather than per line. Only the last block of the output may end without an LF.
class LineQueue {
public:
  enum class Take { Lines, Closed, TimedOut };

  void push(std::string block) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      blocks_.push_back(std::move(block));
      wake = waiting_;
    }
    // Only a consumer that sleeps needs the system's help to wake.
    if (wake)
      ready_.notify_one();
  }

  // Ends the queue, after `last` when there is one.
  void close(std::optional<std::string> last) {
    {
      std::lock_guard lock(mutex_);
      if (last)
        blocks_.push_back(std::move(*last));
      closed_ = true;
    }
    ready_.notify_one();
  }

  // Takes every queued block into `out` (empty on entry), waiting until `until` for one to
  // come. Blocks already queued are taken at once, even when `until` has passed; the closing is
  // reported only once the queue is empty.
  Take take(std::vector<std::string> &out, Clock::time_point until) {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    ready_.wait_until(lock, until, [&] { return !blocks_.empty() || closed_; });
    waiting_ = false;
    if (!blocks_.empty()) {
      out.swap(blocks_);
      return Take::Lines;
    }
    return closed_ ? Take::Closed : Take::TimedOut;
  }

private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::string> blocks_;
  bool closed_ = false;
  bool waiting_ = false;
};

// stdout reader: a line is every byte up to and including the next LF, or what is left at the
// end. Whole lines are decoded and queued as soon as the pipe has nothing more to give at once:
// while a fast child keeps it full, reads gather into one block of up to kBlockBytes, so the run's
// thread is woken once per block rather than once per read, and the last lines leave together
// with the end of the output. The start of a line waits for its end. Each read goes straight into
// the block it will travel in, after the unfinished line it continues, so valid text is never
// copied on its way to the queue. Decoding several whole lines at once gives the same text as
// decoding each alone, since an LF ends any unfinished sequence. A read failure counts as the end.
void read_stdout_lines(PipeEnd pipe, LineQueue &queue, const CancelSignal &cancel) {
  std::string pending;   // raw bytes not queued yet; whole lines first, then an unfinished one
  std::size_t whole = 0; // bytes of `pending` that end with an LF
  for (;;) {
    // Without whole lines to hand on, a read may wait; with them, it only takes what is there.
    const std::size_t kept = pending.size();
    std::optional<std::size_t> got;
    if (pending.capacity() < kept + kReadBufferSize)
      pending.reserve(std::max(kept + kReadBufferSize, kBlockBytes));
    pending.resize_and_overwrite(kept + kReadBufferSize, [&](char *data, std::size_t) {
      const std::span<char> room(data + kept, kReadBufferSize);
      got = whole == 0 ? read_pipe(pipe, room, cancel) : read_pipe_now(pipe, room);
      return kept + got.value_or(0);
    });
    if (got == 0u)
      break;
    if (got) {
      const auto lf = std::string_view(pending).substr(kept).rfind('\n');
      if (lf != std::string_view::npos)
        whole = kept + lf + 1;
      // The pipe may have more at once: read on while the block has room.
      if (whole == 0 || pending.size() + kReadBufferSize <= kBlockBytes)
        continue;
    }
    // The pipe has nothing more for now, or the block is full: hand the whole lines on.
    std::string rest(std::string_view(pending).substr(whole));
    pending.resize(whole);
    queue.push(take_utf8_lossy(std::move(pending)));
    pending = std::move(rest);
    whole = 0;
  }
  queue.close(pending.empty() ? std::nullopt : std::optional(take_utf8_lossy(std::move(pending))));
}

// stderr collector: reads to the end (a failure keeps what was read). Decoding waits for the
// whole text, so a character split across reads stays whole.
void collect_stderr(PipeEnd pipe, std::string &raw, const CancelSignal &cancel) {
  std::vector<char> buffer(kReadBufferSize);
  while (const std::size_t got = read_pipe(pipe, buffer, cancel))
    raw.append(buffer.data(), got);
}

// stdin writer: writes its own copy of the input, ignores a failure, and closes the pipe so the
// child sees the end of its input.
void write_stdin(PipeEnd pipe, std::string input, const CancelSignal &cancel) {
  write_pipe(pipe, input, cancel);
  pipe.close();
}

// The workers of one run still at work. The run waits for the count to reach zero before it
// returns, so a worker may use what the run holds until it counts itself out.
class WorkerCount {
public:
  void add() {
    std::lock_guard lock(mutex_);
    ++active_;
  }
  void done() {
    std::lock_guard lock(mutex_);
    if (--active_ == 0)
      idle_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return active_ == 0; });
  }

private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int active_ = 0;
};

// One run's child and workers. However the run ends (a result, a failed thread start, a sink
// that throws), leaving the scope ends what the run started: the child's tree unless the child
// was reaped or must be left alone, then every worker, woken by the cancel signal. The workers
// are pooled threads: starting and ending a thread for each run costs more than a small child.
class Run {
public:
  Run(ChildProcess child, CancelSignal cancel)
      : child_(std::move(child)), cancel_(std::move(cancel)) {}
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

  ~Run() {
    if (end_child_)
      kill_tree(child_);
    cancel_.raise();
    workers_.wait();
  }

  ChildProcess &child() { return child_; }
  LineQueue &queue() { return queue_; }

  // Starts the workers in order: stdin writer (only with input), stderr collector, stdout
  // reader. Fails with the system's text when a thread cannot be started.
  Result<void> start_workers(PipeEnd input_pipe, std::optional<std::string> input, PipeEnd errors,
                             PipeEnd output) {
    if (input) {
      auto started =
          start([this, pipe = std::move(input_pipe), text = std::move(*input)]() mutable {
            write_stdin(std::move(pipe), std::move(text), cancel_);
          });
      if (!started)
        return started;
    }
    auto done = std::make_shared<std::promise<void>>();
    stderr_done_ = done->get_future();
    auto started = start([this, done, pipe = std::move(errors)]() mutable {
      // The promise is kept however the collector ends, so the run never waits for it in vain.
      struct Kept {
        std::promise<void> &promise;
        ~Kept() { promise.set_value(); }
      } kept{*done};
      collect_stderr(std::move(pipe), stderr_raw_, cancel_);
    });
    if (!started)
      return started;
    return start([this, pipe = std::move(output)]() mutable {
      try {
        read_stdout_lines(std::move(pipe), queue_, cancel_);
      } catch (...) {
        queue_.close(std::nullopt); // the lines end here rather than at the deadline
        throw;
      }
    });
  }

  // The whole standard error, once the child has exited. Waits for the collector until the
  // deadline; a descendant that still holds the stream open then is ended with the child's
  // tree, and the text read so far is kept.
  std::string take_stderr(Clock::time_point deadline) {
    if (stderr_done_.wait_until(deadline) != std::future_status::ready) {
      kill_tree(child_);
      cancel_.raise();
      stderr_done_.wait();
    }
    return decode_utf8_lossy(stderr_raw_);
  }

  // The child must not be signalled: it can no longer be asked about, so its id may be stale.
  void leave_child() { end_child_ = false; }

private:
  // Hands `work` to a pooled worker, counted until it returns or throws.
  template <class F> Result<void> start(F work) {
    workers_.add();
    auto task = std::make_shared<F>(std::move(work));
    auto started = start_worker([this, task] {
      struct Counted {
        WorkerCount &count;
        ~Counted() { count.done(); }
      } counted{workers_};
      (*task)();
    });
    if (!started)
      workers_.done();
    return started;
  }

  ChildProcess child_;
  CancelSignal cancel_;
  LineQueue queue_;
  std::string stderr_raw_;
  std::future<void> stderr_done_;
  WorkerCount workers_;
  bool end_child_ = true;
};

// Calls `use` with each line of a block, line end included.
template <class F> void for_each_line(std::string_view block, F &&use) {
  while (!block.empty()) {
    const void *lf = std::memchr(block.data(), '\n', block.size());
    const std::size_t length =
        lf == nullptr ? block.size()
                      : static_cast<std::size_t>(static_cast<const char *>(lf) - block.data()) + 1;
    use(block.substr(0, length));
    block.remove_prefix(length);
  }
}

bool names_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

} // namespace

std::vector<std::string> merge_environment(const std::vector<std::string> &inherited,
                                           const EnvPairs &pairs) {
  // A later pair replaces an earlier one of the same name, as it would in the inherited block.
  std::vector<std::pair<std::string_view, std::string_view>> added;
  for (const auto &[name, value] : pairs) {
    bool replaced = false;
    for (auto &entry : added)
      if (names_equal_ignoring_case(entry.first, name)) {
        entry = {name, value};
        replaced = true;
      }
    if (!replaced)
      added.emplace_back(name, value);
  }
  std::vector<std::string> block;
  block.reserve(inherited.size() + added.size());
  for (const auto &entry : inherited) {
    const std::string_view name = std::string_view(entry).substr(0, entry.find('='));
    bool shadowed = false;
    for (const auto &pair : added)
      shadowed = shadowed || names_equal_ignoring_case(name, pair.first);
    if (!shadowed)
      block.push_back(entry);
  }
  for (const auto &[name, value] : added)
    block.push_back(std::string(name) + "=" + std::string(value));
  return block;
}

std::string_view strip_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

RunResult run_process(const std::filesystem::path &program, const std::vector<std::string> &args,
                      const EnvPairs &env, const std::optional<std::string> &input,
                      const CallTimeouts &limits, const LineSink &sink) {
  // Fixed before the child is created: starting it counts against the limit.
  const auto deadline = Clock::now() + limits.total;

  auto cancel = CancelSignal::create();
  if (!cancel)
    return failed(cancel.error());
  SpawnRequest request{program, args, merge_environment(inherited_environment(), env),
                       input.has_value()};
  auto spawned = spawn_child(request);
  if (!spawned)
    return failed(spawned.error());

  Run run(std::move(spawned->child), std::move(*cancel));
  if (auto started = run.start_workers(std::move(spawned->input), input, std::move(spawned->errors),
                                       std::move(spawned->output));
      !started) {
    // Leaving the scope ends the child's tree and the workers already started.
    return std::unexpected(
        RunError{RunError::Kind::NoThread, "failed to spawn thread: " + started.error()});
  }

  // The line loop: every line goes to the sink and into the text; the wait for the next one is
  // computed afresh after the sink returns.
  // The blocks themselves hold the standard output: growing one text as lines come would copy it
  // over and over.
  std::vector<std::string> chunks;
  std::vector<std::string> blocks;
  for (;;) {
    const auto now = Clock::now();
    auto until = std::max(now, deadline);
    if (limits.stall && *limits.stall < until - now)
      until = now + *limits.stall;
    const auto taken = run.queue().take(blocks, until);
    if (taken == LineQueue::Take::Closed)
      break;
    if (taken == LineQueue::Take::TimedOut) {
      kill_tree(run.child());
      // Read after the tree has ended, so a slow end near the deadline counts as a timeout.
      return limit_ran_out(Clock::now() < deadline ? RunError::Kind::Stalled
                                                   : RunError::Kind::Timeout);
    }
    for (auto &block : blocks) {
      for_each_line(block, [&](std::string_view line) { sink(strip_line_end(line)); });
      chunks.push_back(std::move(block));
    }
    blocks.clear();
  }

  // The exit wait: the output has closed; the child may still run.
  for (;;) {
    const auto exited = child_exited(run.child());
    if (!exited) {
      run.leave_child();
      return failed(exited.error());
    }
    if (*exited)
      break;
    if (Clock::now() >= deadline) {
      kill_tree(run.child());
      return limit_ran_out(RunError::Kind::Timeout);
    }
    wait_for_exit(run.child(), deadline);
  }
  std::string stderr_text = run.take_stderr(deadline);
  const auto code = reap_child(run.child());
  return ProcessOutput{TextPieces(std::move(chunks)), std::move(stderr_text), code};
}

RunResult run_process_probe(const std::filesystem::path &program,
                            const std::vector<std::string> &args, const EnvPairs &env,
                            const std::optional<std::string> &input,
                            std::chrono::milliseconds total, const LineSink &sink) {
  return run_process(program, args, env, input, CallTimeouts{total, std::nullopt}, sink);
}

} // namespace yut
