// write_bytes OUT_HEX [ERR_HEX]: writes the bytes given in hex ("610d0a62") to stdout, and the
// second set to stderr.
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string unhex(const char *hex) {
  std::string bytes;
  for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2)
    bytes.push_back(static_cast<char>(std::strtol(std::string(hex + i, 2).c_str(), nullptr, 16)));
  return bytes;
}

int main(int argc, char **argv) {
  for (int i = 1; i < argc && i < 3; ++i) {
    const std::string bytes = unhex(argv[i]);
    if (write(i, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return 2;
  }
  return 0;
}
