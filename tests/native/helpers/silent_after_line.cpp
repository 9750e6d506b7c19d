// silent_after_line [TEXT...]: prints each TEXT as a line (default: its own pid), then sleeps an
// hour without output.
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2)
    std::printf("%d\n", static_cast<int>(getpid()));
  for (int i = 1; i < argc; ++i)
    std::printf("%s\n", argv[i]);
  std::fflush(stdout);
  sleep(3600);
  return 0;
}
