// print_env NAME: prints every NAME=VALUE entry of its environment whose name equals NAME ignoring
// ASCII case.
#include <algorithm>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  if (args.empty())
    return 2;
  auto lower = [](std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    });
    return text;
  };
  const std::string wanted = lower(args[0]) + "=";
  for (const auto &entry : environment_entries())
    if (lower(entry.substr(0, wanted.size())) == wanted)
      write_stream(1, entry + "\n");
  return 0;
}
