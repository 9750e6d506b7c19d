// exit_code N: exits with status N; with -N ends itself by signal N instead.
#include <csignal>
#include <cstdlib>

int main(int argc, char **argv) {
  const int code = argc > 1 ? std::atoi(argv[1]) : 0;
  if (code < 0) {
    std::signal(-code, SIG_DFL);
    std::raise(-code);
  }
  return code;
}
