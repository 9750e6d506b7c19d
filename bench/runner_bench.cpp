// The runner beside the least a program can do with the same child, interleaved in one run:
//   - 80-byte lines through the runner with a sink that does nothing, beside `cat` of the same
//     bytes into a bare pipe reader (both read 8,192 bytes at a time);
//   - a trivial child (prints one envelope) through the runner, beside posix_spawn + read +
//     waitpid of the same child.
// Usage: runner_bench [--json] [--rounds=N]
#include "runner.h"

#include "bare_spawn.h"
#include "compare.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kEnvelope = R"({"ok":true,"protocol":11,"data":{"agents":[]}})";
constexpr long kLines = 1'000'000;
constexpr std::size_t kWidth = 80;

// A file of kLines lines of kWidth bytes (LF included), removed at the end.
class LinesFile {
public:
  LinesFile()
      : path_(fs::temp_directory_path() /
              ("yut-runner-bench-" + std::to_string(std::random_device()()))) {
    std::string line(kWidth - 1, 'x');
    line += '\n';
    std::string all;
    all.reserve(line.size() * kLines);
    for (long i = 0; i < kLines; ++i)
      all += line;
    std::ofstream(path_, std::ios::binary) << all;
  }
  ~LinesFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  const fs::path &path() const { return path_; }

private:
  fs::path path_;
};

} // namespace

int main(int argc, char **argv) {
  const bool json = bench::wants_json(argc, argv);
  const fs::path print_args = fs::path(YUT_TEST_HELPERS_DIR) / "print_args";
  if (!fs::exists(print_args)) {
    std::fprintf(stderr, "build the test helpers first (the native tests build them)\n");
    return 1;
  }
  const fs::path cat = "/bin/cat";
  const LinesFile file;
  const auto expected = static_cast<long long>(kLines * kWidth);
  const std::vector<std::string> cat_args{file.path().string()};

  const auto lines = bench::interleave(
      bench::rounds_arg(argc, argv, 15), 2,
      [&] { return bench::bare_spawn(cat.string(), cat_args) == expected; },
      [&] {
        auto run =
            yut::run_process(cat, cat_args, {}, std::nullopt, {120s, 60s}, [](std::string_view) {});
        return run && run->code == 0 && run->stdout_text.size() == static_cast<size_t>(expected);
      });
  bench::print(bench::rate_row("80-byte lines through the runner, empty sink",
                               "cat of the same bytes into a pipe reader", "lines/s", kLines,
                               lines),
               json);

  const std::vector<std::string> args{kEnvelope};
  const auto trivial = bench::interleave(
      bench::rounds_arg(argc, argv, 300), 20,
      [&] { return bench::bare_spawn(print_args.string(), args) > 0; },
      [&] {
        auto run = yut::run_process(print_args, args, {{"YUT_LANG", "en"}}, std::nullopt,
                                    {60s, std::nullopt}, [](std::string_view) {});
        return run && run->code == 0;
      });
  bench::print(bench::time_row("runner of a trivial child (prints one envelope)",
                               "posix_spawn + read + waitpid of the same child", trivial),
               json);
  return lines.ok && trivial.ok ? 0 : 1;
}
