// Stands in for the companion program in the installation tests. Its behaviour is read from a
// trailer appended to its own file, so every copy carries its own version and copying the file
// carries the behaviour with it:
//
//   <marker>\n<exit code>\n<staged text>\n<output>
//
// With "--version" it writes <output> to standard output and exits with <exit code>; when its own
// file name begins with ".staged." and <staged text> is not empty, it prints that line instead.
// With "--hold" it sleeps for 30 seconds (a copy that is still running). Without a trailer it
// exits with 3.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "helper_os.h"

namespace {

// The marker, built at run time so that the program's own bytes never hold it.
std::string marker() {
  std::string text = "AAzvu.wfstjpo.usbjmfsAA";
  for (char &c : text) {
    c = static_cast<char>(c - 1);
  }
  return text;
}

std::string own_bytes() {
  const std::string path = own_path();
  std::ifstream file(std::filesystem::path(reinterpret_cast<const char8_t *>(path.c_str())),
                     std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string own_name() {
  const std::string path = own_path();
  return path.substr(path.find_last_of("/\\") + 1);
}

} // namespace

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  const std::string arg = args.empty() ? "" : args[0];
  if (arg == "--hold") {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 0;
  }
  const std::string bytes = own_bytes();
  const auto at = bytes.rfind(marker());
  if (at == std::string::npos) {
    return 3;
  }
  std::string rest = bytes.substr(at + marker().size() + 1);
  const auto first = rest.find('\n');
  const int code = std::atoi(rest.substr(0, first).c_str());
  rest = rest.substr(first + 1);
  const auto second = rest.find('\n');
  const std::string staged = rest.substr(0, second);
  const std::string output = rest.substr(second + 1);
  if (!staged.empty() && own_name().starts_with(".staged.")) {
    std::fputs((staged + "\n").c_str(), stdout);
  } else {
    std::fwrite(output.data(), 1, output.size(), stdout);
  }
  return code;
}
