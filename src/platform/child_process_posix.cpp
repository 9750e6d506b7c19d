// Children on POSIX systems (Linux): posix_spawn into a new process group, pipes with
// close-on-exec, a pidfd to wait for the exit without polling, kill(-pgid) to end the tree.
#include "platform/child_process.h"

#include "platform/os_error.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace yut {

namespace {

int fd_of(NativeHandle handle) { return static_cast<int>(handle); }

// A pipe whose two ends are closed on exec; the child gets its end through dup2, which clears
// the flag on the copy.
Result<std::pair<PipeEnd, PipeEnd>> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return fail(os_error_text(errno));
  return std::pair{PipeEnd(fds[0]), PipeEnd(fds[1])};
}

void set_nonblocking(const PipeEnd &pipe) {
  const int flags = ::fcntl(fd_of(pipe.handle()), F_GETFL);
  if (flags >= 0)
    ::fcntl(fd_of(pipe.handle()), F_SETFL, flags | O_NONBLOCK);
}

// Waits until `fd` is ready for `events` or the cancel signal is raised. False when cancelled
// or when waiting failed.
bool wait_ready(int fd, short events, const CancelSignal &cancel) {
  pollfd fds[2] = {{fd, events, 0}, {fd_of(cancel.wait_handle()), POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0 || fds[1].revents != 0)
      return false;
    return true; // readiness, hang-up and errors all show in the next read or write
  }
}

// Frees the spawn attribute objects however the start ends.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  int state = 0; // 1: actions initialised, 2: both
  ~SpawnSetup() {
    if (state >= 2)
      posix_spawnattr_destroy(&attributes);
    if (state >= 1)
      posix_spawn_file_actions_destroy(&actions);
  }
};

} // namespace

void close_native_handle(NativeHandle &handle) {
  if (handle != kNoHandle) {
    ::close(fd_of(handle));
    handle = kNoHandle;
  }
}

Result<CancelSignal> CancelSignal::create() {
  auto ends = make_pipe();
  if (!ends)
    return fail(ends.error());
  CancelSignal signal;
  signal.watched_ = std::move(ends->first);
  signal.raiser_ = std::move(ends->second);
  return signal;
}

void CancelSignal::raise() { raiser_.close(); }

std::vector<std::string> inherited_environment() {
  std::vector<std::string> entries;
  for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    entries.emplace_back(*entry);
  return entries;
}

Result<SpawnedChild> spawn_child(const SpawnRequest &request) {
  // The system takes C strings: a NUL would silently cut a text short.
  auto has_nul = [](std::string_view text) { return text.find('\0') != std::string_view::npos; };
  if (has_nul(request.program.native()) || std::ranges::any_of(request.args, has_nul) ||
      std::ranges::any_of(request.environment, has_nul))
    return fail(os_error_text(EINVAL));

  auto output = make_pipe();
  if (!output)
    return fail(output.error());
  auto errors = make_pipe();
  if (!errors)
    return fail(errors.error());
  std::optional<std::pair<PipeEnd, PipeEnd>> input;
  if (request.pipe_input) {
    auto made = make_pipe();
    if (!made)
      return fail(made.error());
    input = std::move(*made);
  }

  SpawnSetup setup;
  if (int error = posix_spawn_file_actions_init(&setup.actions); error != 0)
    return fail(os_error_text(error));
  setup.state = 1;
  if (int error = posix_spawnattr_init(&setup.attributes); error != 0)
    return fail(os_error_text(error));
  setup.state = 2;

  auto &actions = setup.actions;
  int error = 0;
  if (input)
    error = posix_spawn_file_actions_adddup2(&actions, fd_of(input->first.handle()), 0);
  else
    error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (error == 0)
    error = posix_spawn_file_actions_adddup2(&actions, fd_of(output->second.handle()), 1);
  if (error == 0)
    error = posix_spawn_file_actions_adddup2(&actions, fd_of(errors->second.handle()), 2);
  // Nothing else of ours reaches the child, whether or not its owner set close-on-exec: a stray
  // copy of another run's pipe would keep that run's output open.
  if (error == 0)
    error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // A group of its own, so the whole tree can be ended at once; default signal handling and an
  // empty mask, whatever this process has set for itself.
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigset_t empty;
  sigemptyset(&empty);
  if (error == 0)
    error = posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (error == 0)
    error = posix_spawnattr_setpgroup(&setup.attributes, 0);
  if (error == 0)
    error = posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  if (error == 0)
    error = posix_spawnattr_setsigmask(&setup.attributes, &empty);
  if (error != 0)
    return fail(os_error_text(error));

  const std::string program = request.program.string();
  std::vector<char *> argv;
  argv.reserve(request.args.size() + 2);
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const auto &arg : request.args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char *> envp;
  envp.reserve(request.environment.size() + 1);
  for (const auto &entry : request.environment)
    envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);

  pid_t pid = -1;
  error = posix_spawn(&pid, program.c_str(), &actions, &setup.attributes, argv.data(), envp.data());
  if (error != 0)
    return fail(os_error_text(error));

  SpawnedChild spawned;
  spawned.child.id_ = pid;
  // Without a pidfd (an old kernel) the exit wait falls back to short sleeps.
  if (const long exit_fd = ::syscall(SYS_pidfd_open, pid, 0); exit_fd >= 0) // close-on-exec
    spawned.child.exit_handle_ = static_cast<NativeHandle>(exit_fd);
  spawned.output = std::move(output->first);
  spawned.errors = std::move(errors->first);
  set_nonblocking(spawned.output);
  set_nonblocking(spawned.errors);
  if (input) {
    spawned.input = std::move(input->second);
    set_nonblocking(spawned.input);
  }
  // The child's ends close here, in this process, as `output`, `errors` and `input` go.
  return spawned;
}

Result<bool> child_exited(ChildProcess &child) {
  if (child.reaped_)
    return true;
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child.id_), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
      return info.si_pid != 0;
    if (errno != EINTR)
      return fail(os_error_text(errno));
  }
}

void wait_for_exit(ChildProcess &child, std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  const auto left = deadline - steady_clock::now();
  if (left <= steady_clock::duration::zero() || child.reaped_)
    return;
  if (child.exit_handle_ == kNoHandle) {
    std::this_thread::sleep_for(std::min<steady_clock::duration>(left, milliseconds(20)));
    return;
  }
  const auto whole = duration_cast<seconds>(left);
  const timespec timeout{static_cast<time_t>(whole.count()),
                         static_cast<long>(duration_cast<nanoseconds>(left - whole).count())};
  pollfd fd{fd_of(child.exit_handle_), POLLIN, 0};
  ::ppoll(&fd, 1, &timeout, nullptr);
}

std::optional<std::int32_t> reap_child(ChildProcess &child) {
  if (child.reaped_)
    return child.code_;
  int status = 0;
  pid_t done;
  do
    done = ::waitpid(static_cast<pid_t>(child.id_), &status, 0);
  while (done < 0 && errno == EINTR);
  child.reaped_ = true;
  close_native_handle(child.exit_handle_);
  if (done > 0 && WIFEXITED(status))
    child.code_ = WEXITSTATUS(status);
  else
    child.code_.reset();
  return child.code_;
}

void kill_tree(ChildProcess &child) {
  if (child.reaped_ || child.id_ <= 0)
    return;
  // Until the child is reaped its id stays reserved as the group's id, so this reaches only the
  // child's own group, even when the child itself has already exited.
  ::kill(-static_cast<pid_t>(child.id_), SIGKILL);
  ::kill(static_cast<pid_t>(child.id_), SIGKILL);
  reap_child(child);
}

std::size_t read_pipe(PipeEnd &pipe, std::span<char> buffer, const CancelSignal &cancel) {
  const int fd = fd_of(pipe.handle());
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0)
      return static_cast<std::size_t>(got);
    if (got == 0)
      return 0;
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return 0;
    if (!wait_ready(fd, POLLIN, cancel))
      return 0;
  }
}

std::optional<std::size_t> read_pipe_now(PipeEnd &pipe, std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_of(pipe.handle()), buffer.data(), buffer.size());
    if (got >= 0)
      return static_cast<std::size_t>(got);
    if (errno == EINTR)
      continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      return std::nullopt;
    return 0;
  }
}

void write_pipe(PipeEnd &pipe, std::string_view bytes, const CancelSignal &cancel) {
  // A write to a pipe whose reader is gone raises SIGPIPE at the writing thread, which would end
  // the application; with it blocked here the write fails with EPIPE instead, and the pending
  // signal goes away with this thread.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  const int fd = fd_of(pipe.handle());
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_ready(fd, POLLOUT, cancel))
      continue;
    break;
  }
  // Drop a SIGPIPE raised here before the old mask returns, so it never reaches the application.
  const timespec now{0, 0};
  while (sigtimedwait(&pipe_signal, nullptr, &now) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace yut
