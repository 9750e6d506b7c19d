// close_output MS: prints its own pid, closes stdout and stderr, sleeps MS milliseconds, then exits
// 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv) {
  std::printf("%d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
  close(1);
  close(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(argc > 1 ? std::atol(argv[1]) : 0));
  return 0;
}
