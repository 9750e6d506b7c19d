// print_args ARG...: prints each argument on a line of its own, then exits 0.
#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  for (const auto &arg : helper_args(argc, argv))
    write_stream(1, arg + "\n");
  return 0;
}
