// invoke_yut: a stand-in for the companion program in guarded-run tests. "--version" prints
// "yut 1.0.0". Otherwise every argument of the form --ACTION=VALUE (or --ACTION) is done in order,
// the rest ignored:
//   --out=TEXT    TEXT and a line feed on stdout     --err=TEXT   TEXT on stderr
//   --env=NAME    "NAME=<value>" or "NAME unset"     --stdin      "stdin:<all input>"
//   --sleep=MS    sleeps                             --exit=N     exits with N at once
//   --envelope    a reply envelope line              --lines=N    N progress envelope lines
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

#include "helper_os.h"

int main(int argc, char **argv) {
  raw_output();
  const auto args = helper_args(argc, argv);
  if (args.size() == 1 && args[0] == "--version") {
    std::puts("yut 1.0.0");
    return 0;
  }
  for (const std::string &arg : args) {
    const auto eq = arg.find('=');
    const std::string action = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    if (action == "--out") {
      std::printf("%s\n", value.c_str());
    } else if (action == "--err") {
      std::fputs(value.c_str(), stderr);
    } else if (action == "--env") {
      const char *found = std::getenv(value.c_str());
      if (found != nullptr) {
        std::printf("%s=%s\n", value.c_str(), found);
      } else {
        std::printf("%s unset\n", value.c_str());
      }
    } else if (action == "--stdin") {
      std::string input;
      char buffer[8192];
      while (const std::size_t got = read_input(buffer, sizeof buffer))
        input.append(buffer, got);
      std::printf("stdin:%s\n", input.c_str());
    } else if (action == "--sleep") {
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(value.c_str())));
    } else if (action == "--exit") {
      std::fflush(stdout);
      return std::atoi(value.c_str());
    } else if (action == "--lines") {
      const long count = std::atol(value.c_str());
      for (long n = 0; n < count; ++n) {
        std::printf(
            "{\"ok\":true,\"protocol\":11,\"data\":{\"type\":\"output\",\"line\":\"%ld\"}}\n", n);
      }
    } else if (action == "--envelope") {
      std::puts("{\"ok\":true,\"protocol\":11,\"data\":{}}");
    }
    std::fflush(stdout);
  }
  return 0;
}
