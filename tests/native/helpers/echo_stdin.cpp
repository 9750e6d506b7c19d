// echo_stdin: copies its standard input to its standard output until the input ends, then exits 0.
#include <unistd.h>

int main() {
  char buffer[8192];
  ssize_t got;
  while ((got = read(0, buffer, sizeof buffer)) > 0)
    if (write(1, buffer, static_cast<size_t>(got)) != got)
      return 2;
  return got < 0 ? 1 : 0;
}
