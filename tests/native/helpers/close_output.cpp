// close_output MS: prints its own pid, closes stdout and stderr, sleeps MS milliseconds, then exits
// 0.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  write_stream(1, std::to_string(own_pid()) + "\n");
  close_output_streams();
  std::this_thread::sleep_for(std::chrono::milliseconds(args.empty() ? 0 : std::stol(args[0])));
  return 0;
}
