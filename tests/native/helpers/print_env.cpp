// print_env NAME: prints every NAME=VALUE entry of its environment whose name equals NAME ignoring
// case.
#include <cstdio>
#include <cstring>
#include <strings.h>

extern char **environ;

int main(int argc, char **argv) {
  if (argc < 2)
    return 2;
  const std::size_t length = std::strlen(argv[1]);
  for (char **entry = environ; *entry != nullptr; ++entry)
    if (strncasecmp(*entry, argv[1], length) == 0 && (*entry)[length] == '=')
      std::printf("%s\n", *entry);
  return 0;
}
