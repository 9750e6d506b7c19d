// exit_code N: exits with status N; a negative N ends it by signal -N on POSIX, and with the
// unsigned 32-bit code N on Windows.
#include <string>

#include "helper_os.h"

int main(int argc, char **argv) {
  const auto args = helper_args(argc, argv);
  const int code = args.empty() ? 0 : std::stoi(args[0]);
  if (code < 0)
    end_with_negative(code);
  return code;
}
