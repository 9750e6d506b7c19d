// echo_stdin: copies its standard input to its standard output until the input ends, then exits 0.
#include "helper_os.h"

int main() {
  raw_output();
  char buffer[8192];
  while (const std::size_t got = read_input(buffer, sizeof buffer))
    if (!write_stream(1, std::string_view(buffer, got)))
      return 2;
  return 0;
}
