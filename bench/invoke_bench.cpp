// The cost of the guarded road around one run of the companion program: a guarded "yut" run of a
// child that prints one envelope line and exits 0, beside a bare start, read and reap of the same
// installed child through the OS layer. The difference is the road's overhead (argument reading,
// window rule, allow-list, language, the cached installation check, the runner's threads and
// limits, the reply and the run's record). The GUI host is left out: a one-shot run emits nothing.
//
// Starting a process costs far more than the road and varies with the machine's load, so
// BM_Overhead runs the two back to back in every iteration and reports the median difference.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "allowlist.h"
#include "installation.h"
#include "internal/invoke_steps.h"
#include "invoke.h"
#include "names.h"
#include "platform/child_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kShipped = fs::path(YUT_TEST_HELPERS_DIR) / "invoke_yut";
const std::vector<std::string> kArgs{"desktop", "overview", "--envelope"};

// A data folder with the helper installed as the companion program, removed at the end.
class Installed {
public:
  Installed()
      : home_(fs::temp_directory_path() /
              ("invoke-bench-" + std::to_string(std::random_device()()))),
        installation_(home_, kShipped) {}
  ~Installed() {
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }
  yut::Installation &installation() { return installation_; }

private:
  fs::path home_;
  yut::Installation installation_;
};

const nlohmann::json &call_arguments() {
  static const nlohmann::json arguments{{"args", kArgs}, {"lang", "en"}};
  return arguments;
}

// The road of a "yut" command as its handler takes it.
yut::Result<nlohmann::ordered_json> guarded_run(yut::Installation &installation) {
  auto args = yut::read_call_args(call_arguments());
  if (!args) {
    return yut::fail(args.error());
  }
  const yut::CallRequest request = yut::call_request("main", std::move(*args));
  if (auto allowed = yut::check_window(request.label, request.args, yut::names().windows.main);
      !allowed) {
    return yut::fail(allowed.error());
  }
  auto result = yut::run_call(installation, request.args, request.input, request.lang,
                              request.limits, [](std::string_view) {});
  if (!result) {
    return yut::fail(yut::error_text(result.error()));
  }
  return yut::call_output_json(*result);
}

// Start, read both streams to their end, reap: nothing else.
bool bare_run(const yut::SpawnRequest &request, const yut::CancelSignal &cancel) {
  auto spawned = yut::spawn_child(request);
  if (!spawned) {
    return false;
  }
  std::array<char, 8192> buffer{};
  std::string out;
  while (const std::size_t n = yut::read_pipe(spawned->output, buffer, cancel)) {
    out.append(buffer.data(), n);
  }
  while (yut::read_pipe(spawned->errors, buffer, cancel) != 0) {
  }
  benchmark::DoNotOptimize(out);
  return yut::reap_child(spawned->child) == 0;
}

// Installs the program (the first guarded run does) and gives the bare run's request for it.
std::optional<yut::SpawnRequest> prepare(benchmark::State &state, Installed &installed) {
  if (!fs::exists(kShipped)) {
    state.SkipWithError("build the test helpers first");
    return std::nullopt;
  }
  if (!guarded_run(installed.installation())) {
    state.SkipWithError("the first guarded run failed");
    return std::nullopt;
  }
  return yut::SpawnRequest{installed.installation().installed_path(), kArgs,
                           yut::inherited_environment(), false};
}

void BM_BareSpawnAndWait(benchmark::State &state) {
  Installed installed;
  const auto request = prepare(state, installed);
  const auto cancel = yut::CancelSignal::create();
  if (!request || !cancel) {
    return;
  }
  for (auto _ : state) {
    if (!bare_run(*request, *cancel)) {
      state.SkipWithError("bare run failed");
      break;
    }
  }
}
BENCHMARK(BM_BareSpawnAndWait)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GuardedRun(benchmark::State &state) {
  Installed installed;
  if (!prepare(state, installed)) {
    return;
  }
  for (auto _ : state) {
    auto reply = guarded_run(installed.installation());
    if (!reply) {
      state.SkipWithError(reply.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_GuardedRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Overhead(benchmark::State &state) {
  Installed installed;
  const auto request = prepare(state, installed);
  const auto cancel = yut::CancelSignal::create();
  if (!request || !cancel) {
    return;
  }
  std::vector<double> bare_us;
  std::vector<double> guarded_us;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool bare_ok = bare_run(*request, *cancel);
    const auto t1 = Clock::now();
    const bool guarded_ok = guarded_run(installed.installation()).has_value();
    const auto t2 = Clock::now();
    if (!bare_ok || !guarded_ok) {
      state.SkipWithError("a run failed");
      break;
    }
    bare_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    guarded_us.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  if (bare_us.empty()) {
    return;
  }
  std::vector<double> differences(bare_us.size());
  std::transform(guarded_us.begin(), guarded_us.end(), bare_us.begin(), differences.begin(),
                 [](double guarded, double bare) { return guarded - bare; });
  const auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  state.counters["bare_us"] = median(bare_us);
  state.counters["guarded_us"] = median(guarded_us);
  state.counters["overhead_us"] = median(differences);
}
BENCHMARK(BM_Overhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every run writes its "yut.call" record to standard error; keep the report readable.
void silence_stderr() {
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
}

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  silence_stderr();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
