// The spawn floor of a program, for the page benchmarks (bench/app.mjs): runs it COUNT times with
// posix_spawn + read + waitpid and prints each run's milliseconds as a JSON array.
// Usage: yut-bench-spawn-floor COUNT PROGRAM [ARGS...]
#include "bare_spawn.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s COUNT PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const std::string program = argv[2];
  const std::vector<std::string> args(argv + 3, argv + argc);
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (bench::bare_spawn(program, args) < 0) {
      std::fprintf(stderr, "%s did not run\n", program.c_str());
      return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (i > 0)
      out += ',';
    out += std::to_string(ms);
  }
  std::printf("%s]\n", out.c_str());
  return 0;
}
