// record_args ARG...: writes each argument on a line of its own to a file beside itself named
// like itself with ".args" appended, then exits 0 (a stand-in for a system tool a test watches).
#include <filesystem>
#include <fstream>

#include "helper_os.h"

int main(int argc, char **argv) {
  const std::string path = own_path() + ".args";
  std::ofstream out(std::filesystem::path(reinterpret_cast<const char8_t *>(path.c_str())),
                    std::ios::binary);
  for (const auto &arg : helper_args(argc, argv))
    out << arg << "\n";
  return out ? 0 : 1;
}
