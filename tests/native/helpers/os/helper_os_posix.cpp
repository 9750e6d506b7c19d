/*
 * POSIX side of the helper layer. Arguments come straight from argv, and the streams need no mode
 * change. Input and output use read and write on descriptors 0, 1 and 2. The holder is a forked
 * child running holder_main.
 */
#include "helper_os.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

extern char **environ;

std::vector<std::string> helper_args(int argc, char **argv) { return {argv + 1, argv + argc}; }

void raw_output() {}

bool write_stream(int stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(stream, bytes.data(), bytes.size());
    // A zero or negative count is taken as failure, so a write that makes no progress cannot loop
    // forever.
    if (put <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::size_t read_input(char *buffer, std::size_t size) {
  const ssize_t got = ::read(0, buffer, size);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::string input_kind() {
  struct stat in {
  }, null{};
  if (fstat(0, &in) != 0)
    return "closed";
  if (S_ISFIFO(in.st_mode))
    return "pipe";
  // The input counts as the null device only when it is a character device with the same device
  // number as /dev/null. Any other file or device is "other".
  if (stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev && S_ISCHR(in.st_mode))
    return "null";
  return "other";
}

void close_output_streams() {
  close(1);
  close(2);
}

long own_pid() { return static_cast<long>(getpid()); }

std::string own_path() {
  char buffer[4096] = {};
  // readlink does not add a terminator, so the returned length bounds the copy, and a failed read
  // gives an empty path.
  const auto length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "";
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  for (char **entry = environ; *entry != nullptr; ++entry)
    entries.emplace_back(*entry);
  return entries;
}

long start_holder(bool hold_stderr) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The child closes the stream it is not holding, so only the held one stays open in it. The
    // parent gets the child's pid, or -1 if fork failed.
    close(hold_stderr ? 1 : 2);
    _exit(holder_main());
  }
  return pid;
}

int holder_main() {
  std::this_thread::sleep_for(std::chrono::hours(1));
  return 0;
}

void end_with_negative(int code) {
  // Restoring the default action first lets the raised signal end the process. abort covers a
  // signal that does not.
  std::signal(-code, SIG_DFL);
  std::raise(-code);
  std::abort();
}
