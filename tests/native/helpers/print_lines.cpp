// print_lines COUNT [WIDTH [out|err|both]]: prints COUNT lines of WIDTH bytes each, LF included
// (default 80), to stdout, stderr or both.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const long count = argc > 1 ? std::atol(argv[1]) : 0;
  const long width = argc > 2 ? std::atol(argv[2]) : 80;
  const char *stream = argc > 3 ? argv[3] : "out";
  const bool to_out = std::strcmp(stream, "err") != 0;
  const bool to_err = std::strcmp(stream, "out") != 0;
  std::string line(static_cast<std::size_t>(width > 0 ? width : 1), 'x');
  line.back() = '\n';
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  for (long i = 0; i < count; ++i) {
    if (to_out)
      std::fwrite(line.data(), 1, line.size(), stdout);
    if (to_err)
      std::fwrite(line.data(), 1, line.size(), stderr);
  }
  return 0;
}
