// stdin_kind: prints what its standard input is: "pipe", "null" (the null device), "closed" or
// "other".
#include <cstdio>
#include <sys/stat.h>

int main() {
  struct stat in {
  }, null{};
  if (fstat(0, &in) != 0)
    return std::puts("closed") < 0;
  if (S_ISFIFO(in.st_mode))
    return std::puts("pipe") < 0;
  if (stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev && S_ISCHR(in.st_mode))
    return std::puts("null") < 0;
  return std::puts("other") < 0;
}
