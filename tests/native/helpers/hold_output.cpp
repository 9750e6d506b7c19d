// hold_output [stdout|stderr]: prints a grandchild's pid on stdout and exits 0; the grandchild
// sleeps an hour holding that stream (default stdout) open.
#include <string>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  if (!args.empty() && args[0] == kHolderArg)
    return holder_main();
  const long pid = start_holder(!args.empty() && args[0] == "stderr");
  if (pid < 0)
    return 2;
  write_stream(1, std::to_string(pid) + "\n");
  return 0;
}
