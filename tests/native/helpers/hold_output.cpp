// hold_output [stdout|stderr]: prints a grandchild's pid on stdout and exits 0; the grandchild
// sleeps an hour holding that stream (default stdout) open.
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv) {
  const bool hold_stderr = argc > 1 && std::strcmp(argv[1], "stderr") == 0;
  const pid_t pid = fork();
  if (pid < 0)
    return 2;
  if (pid == 0) {
    close(hold_stderr ? 1 : 2);
    sleep(3600);
    _exit(0);
  }
  std::printf("%d\n", static_cast<int>(pid));
  return 0;
}
