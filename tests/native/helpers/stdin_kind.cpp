// stdin_kind: prints what its standard input is: "pipe", "null" (the null device), "closed" or
// "other".
#include "helper_os.h"

int main() {
  raw_output();
  return write_stream(1, input_kind() + "\n") ? 0 : 1;
}
