// The reference for every run of a child: posix_spawn with standard output on a pipe, read to its
// end, waitpid. Nothing else: no process group, no standard-error pipe, no threads, no limits.
#pragma once
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

// Runs `program` with `args`, reading its standard output `buffer_size` bytes at a time; gives
// the number of bytes read, or -1 when the child could not run or did not exit with 0.
inline long long bare_spawn(const std::string &program, const std::vector<std::string> &args,
                            std::size_t buffer_size = 8192) {
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const auto &arg : args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (error != 0) {
    ::close(fds[0]);
    return -1;
  }
  std::vector<char> buffer(buffer_size);
  long long total = 0;
  for (;;) {
    const ssize_t got = ::read(fds[0], buffer.data(), buffer.size());
    if (got > 0)
      total += got;
    else if (got == 0 || errno != EINTR)
      break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? total : -1;
}

} // namespace bench
