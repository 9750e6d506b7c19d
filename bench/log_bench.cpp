// The cost of one log record, in microseconds: building the line alone, and the whole record
// (line, standard error, size query, open, one append, close). Standard error goes to /dev/null
// so the terminal's speed is not measured.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "log.h"

namespace {

const nlohmann::json kDetail = {{"operation", "desktop overview"},
                                {"code", 0},
                                {"milliseconds", 412},
                                {"language", "en"},
                                {"error", nullptr}};

void BM_BuildLogLine(benchmark::State &state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        yut::build_log_line("shell", "yut.call", 1765776000000, "ok", kDetail));
  }
}
BENCHMARK(BM_BuildLogLine)->Unit(benchmark::kMicrosecond);

void BM_LogShellRecord(benchmark::State &state) {
  for (auto _ : state) {
    yut::log_shell("yut.call", "ok", kDetail);
  }
}
BENCHMARK(BM_LogShellRecord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  const auto home =
      std::filesystem::temp_directory_path() / ("yut-log-bench-" + std::to_string(::getpid()));
  yut::init_log(home);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDERR_FILENO);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  ::dup2(saved, STDERR_FILENO);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
