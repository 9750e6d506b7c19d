// silent_after_line [TEXT...]: prints each TEXT as a line (default: its own pid), then sleeps an
// hour without output.
#include <chrono>
#include <string>
#include <thread>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  if (args.empty())
    write_stream(1, std::to_string(own_pid()) + "\n");
  for (const auto &arg : args)
    write_stream(1, arg + "\n");
  std::this_thread::sleep_for(std::chrono::hours(1));
  return 0;
}
