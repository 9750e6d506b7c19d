// write_bytes OUT_HEX [ERR_HEX]: writes the bytes given in hex ("610d0a62") to stdout, and the
// second set to stderr.
#include <string>

#include "helper_os.h"

static std::string unhex(const std::string &hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  for (std::size_t i = 0; i < args.size() && i < 2; ++i)
    if (!write_stream(static_cast<int>(i) + 1, unhex(args[i])))
      return 2;
  return 0;
}
