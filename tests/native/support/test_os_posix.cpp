/*
 * Implements the test system helpers for POSIX, reading Linux's /proc for thread counts and
 * process state and calling the C library directly for environment, file times and signals. The
 * functions share no state, and the fixed answers at the end state what this system allows.
 */
#include "support/test_os.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace yut::test {

using namespace std::chrono_literals;

std::filesystem::path helper_program(std::string_view name) {
  return std::filesystem::path(YUT_TEST_HELPERS_DIR) / name;
}

void set_env(const std::string &name, const std::string &value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void unset_env(const std::string &name) { ::unsetenv(name.c_str()); }

long own_pid() { return static_cast<long>(::getpid()); }

bool set_modified(const std::filesystem::path &file, long long seconds, long nanos) {
  // UTIME_OMIT in the first slot leaves the access time alone; only the modification time is set,
  // and any utimensat failure gives false.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanos}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

int thread_count() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // stoi skips the white space after the 8-character "Threads:" label; -1 if the line never
  // appears.
  while (std::getline(status, line))
    if (line.starts_with("Threads:"))
      return std::stoi(line.substr(8));
  return -1;
}

bool process_gone(const std::string &pid) {
  const auto until = std::chrono::steady_clock::now() + 5s;
  do {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold ')', so the state letter is taken
    // two places after the last one.
    const auto close = text.rfind(')');
    // No stat file, no ')' or state Z counts as gone; otherwise it polls every 10 ms for up to 5
    // s.
    if (!stat || close == std::string::npos || text.substr(close + 2, 1) == "Z")
      return true;
    std::this_thread::sleep_for(10ms);
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

void end_process(const std::string &pid) { ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL); }

int invalid_argument_code() { return EINVAL; }

bool paths_are_bytes() { return true; }

bool running_programs_can_be_deleted() { return true; }

bool can_make_symlinks() { return true; }

bool under_wine() { return false; }

} // namespace yut::test
