// print_args ARG...: prints each argument on a line of its own, then exits 0.
#include <cstdio>

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    std::printf("%s\n", argv[i]);
  return 0;
}
