// Child processes and their pipes, as the operating system provides them. The runner
// (src/runner.h) holds the rules; this layer only starts, watches, ends and talks to children.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "result.h"

namespace yut {

// Our end of a pipe to a child. Owned: closed when destroyed. Move-only.
class PipeEnd {
public:
  PipeEnd() = default;
  explicit PipeEnd(NativeHandle handle) : handle_(handle) {}
  PipeEnd(PipeEnd &&other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  PipeEnd &operator=(PipeEnd &&other) noexcept;
  PipeEnd(const PipeEnd &) = delete;
  PipeEnd &operator=(const PipeEnd &) = delete;
  ~PipeEnd() { close(); }

  bool is_open() const { return handle_ != kNoHandle; }
  NativeHandle handle() const { return handle_; }
  void close();

private:
  NativeHandle handle_ = kNoHandle;
};

// Wakes every pipe operation that was given it, for good: once raised, reads report the end and
// writes give up. Lets a run end its workers even when a stray descendant keeps a pipe open.
class CancelSignal {
public:
  static Result<CancelSignal> create();
  CancelSignal(CancelSignal &&) noexcept = default;
  CancelSignal &operator=(CancelSignal &&) noexcept = default;
  ~CancelSignal() = default;

  void raise();
  NativeHandle wait_handle() const { return watched_.handle(); }

private:
  CancelSignal() = default;
  PipeEnd watched_; // what waits watch: a pipe hung up once `raiser_` closes (POSIX), an event
  PipeEnd raiser_;  // (Windows, which needs no second end)
};

// What to start.
struct SpawnRequest {
  std::filesystem::path program;        // by path, never searched for
  std::vector<std::string> args;        // after the program's name
  std::vector<std::string> environment; // the whole block, "NAME=VALUE" entries
  bool pipe_input = false;              // a pipe for standard input; else the null device
};

struct SpawnedChild;

// A started child. Move-only. Destroying it releases its handles; it never waits for nor ends
// the child (that is kill_tree's or reap_child's job).
class ChildProcess {
public:
  ChildProcess() = default;
  ChildProcess(ChildProcess &&other) noexcept;
  ChildProcess &operator=(ChildProcess &&other) noexcept;
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;
  ~ChildProcess();

  std::int64_t id() const { return id_; }
  bool reaped() const { return reaped_; }

private:
  friend Result<SpawnedChild> spawn_child(const SpawnRequest &request);
  friend Result<bool> child_exited(ChildProcess &child);
  friend void wait_for_exit(ChildProcess &child, std::chrono::steady_clock::time_point deadline);
  friend std::optional<std::int32_t> reap_child(ChildProcess &child);
  friend void kill_tree(ChildProcess &child);

  std::int64_t id_ = -1;
  NativeHandle exit_handle_ = kNoHandle; // readable once the child has exited, when available
  bool reaped_ = false;
  std::optional<std::int32_t> code_;
};

struct SpawnedChild {
  ChildProcess child;
  PipeEnd input; // open only when the request asked for an input pipe
  PipeEnd output;
  PipeEnd errors;
};

// The application's own environment, "NAME=VALUE" entries in their order.
std::vector<std::string> inherited_environment();

// Starts the child hidden, in a new process group, with its standard output and standard error
// on pipes. The error is the system error's text.
Result<SpawnedChild> spawn_child(const SpawnRequest &request);

// Has the child exited? Does not block and leaves an exited child waitable (not reaped), so its
// process group stays reserved. The error is the system error's text.
Result<bool> child_exited(ChildProcess &child);

// Blocks until the child has exited or `deadline` has passed, whichever comes first. May return
// early; callers ask child_exited again.
void wait_for_exit(ChildProcess &child, std::chrono::steady_clock::time_point deadline);

// Collects the exit status of an exited child (blocking until it exits) and releases it. The
// exit code, or nothing when a signal ended it. Repeated calls give the same answer.
std::optional<std::int32_t> reap_child(ChildProcess &child);

// Ends the child together with every process of its process group, then ends and reaps the child
// itself. Failures (a child already gone) are ignored. Does nothing for a child already reaped.
void kill_tree(ChildProcess &child);

// Reads what the pipe has, blocking until there is something, the pipe ends, a read fails or
// `cancel` is raised. Returns the number of bytes read; 0 means no more (end, failure, cancel).
std::size_t read_pipe(PipeEnd &pipe, std::span<char> buffer, const CancelSignal &cancel);

// Reads what the pipe holds at this moment, without waiting: the number of bytes read; nothing
// when the pipe is open but holds nothing yet; 0 at its end or on a failure.
std::optional<std::size_t> read_pipe_now(PipeEnd &pipe, std::span<char> buffer);

// Writes all of `bytes`, giving up silently on a failure (a child that exited without reading)
// or when `cancel` is raised. Never raises SIGPIPE in the application.
void write_pipe(PipeEnd &pipe, std::string_view bytes, const CancelSignal &cancel);

} // namespace yut
