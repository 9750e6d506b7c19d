// The installation check as every start and every run pays for it: the fast path (installed copy
// and shipped copy match the stamp, so nothing runs) and the cached outcome.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "installation.h"
#include "internal/installation_steps.h"
#include "log.h"

namespace {

namespace fs = std::filesystem;

struct Installation {
  fs::path root;
  fs::path home;
  fs::path shipped;

  Installation() {
    char pattern[] = "/tmp/yut-installation-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    home = root / "home";
    shipped = root / "resources" / "yut";
    fs::create_directories(home / "app");
    fs::create_directories(shipped.parent_path());
    const std::string program(4 * 1024 * 1024, 'p');
    std::ofstream(shipped, std::ios::binary) << program;
    std::ofstream(home / "app" / "yut", std::ios::binary) << program;
    const yut::Stamp stamp{yut::fingerprint_file(shipped),
                           *yut::fingerprint_file(home / "app" / "yut"), "1.4.0"};
    std::ofstream(home / "app" / "yut.stamp", std::ios::binary) << yut::encode_stamp(stamp);
    yut::init_log(home);
  }
  ~Installation() { fs::remove_all(root); }
};

Installation &installation() {
  static Installation instance;
  return instance;
}

// A new process's first check: reads the stamp and two fingerprints, logs "core.ensure".
void BM_EnsureFastPath(benchmark::State &state) {
  auto &setup = installation();
  for (auto _ : state) {
    yut::Installation installation(setup.home, setup.shipped);
    auto outcome = yut::ensure_core(installation);
    if (!outcome || outcome->version != "1.4.0") {
      state.SkipWithError("the fast path was not taken");
      break;
    }
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_EnsureFastPath)->Unit(benchmark::kMicrosecond);

// Every later run: the cached outcome under the lock.
void BM_EnsureCached(benchmark::State &state) {
  auto &setup = installation();
  yut::Installation installation(setup.home, setup.shipped);
  (void)yut::ensure_core(installation);
  for (auto _ : state) {
    auto outcome = yut::ensure_core(installation);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_EnsureCached)->Unit(benchmark::kMicrosecond);

void BM_ParseStamp(benchmark::State &state) {
  const std::string text =
      yut::encode_stamp(yut::Stamp{yut::Fingerprint{4194304, 1765776000123456789ULL},
                                   yut::Fingerprint{4194304, 1765776000987654321ULL}, "1.4.0"});
  for (auto _ : state) {
    auto stamp = yut::parse_stamp(text);
    benchmark::DoNotOptimize(stamp);
  }
}
BENCHMARK(BM_ParseStamp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // Each check writes its record to standard error as well; keep it off the terminal.
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
