// The runner's cost over a bare start of the same child, and its line throughput.
#include "runner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kEnvelope = R"({"ok":true,"protocol":11,"data":{"agents":[]}})";

std::filesystem::path helper(const std::string &name) {
  return std::filesystem::path(YUT_TEST_HELPERS_DIR) / name;
}

bool have_helpers(benchmark::State &state) {
  if (std::filesystem::exists(helper("print_args")) &&
      std::filesystem::exists(helper("print_lines")))
    return true;
  state.SkipWithError("build the test helpers first (the native tests build them)");
  return false;
}

// Starts `program` with `args` on a bare fork and exec, appends its whole standard output to
// `out` and waits for it: the least any runner has to do.
bool bare_run(const std::string &program, const std::vector<std::string> &args, std::string &out) {
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const auto &arg : args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0)
    return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buffer[8192];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The baseline of the trivial child.
void BM_BareForkExec(benchmark::State &state) {
  if (!have_helpers(state))
    return;
  const std::string program = helper("print_args").string();
  for (auto _ : state) {
    std::string out;
    if (!bare_run(program, {kEnvelope}, out)) {
      state.SkipWithError("bare run failed");
      return;
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BareForkExec)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same child through the runner: process group, pipes, three worker threads, line loop.
void BM_RunProcessTrivialChild(benchmark::State &state) {
  if (!have_helpers(state))
    return;
  const auto program = helper("print_args");
  const std::vector<std::string> args = {kEnvelope};
  for (auto _ : state) {
    auto result = yut::run_process(program, args, {{"YUT_LANG", "en"}}, std::nullopt, {60s, 60s},
                                   [](std::string_view) {});
    if (!result || result->code != 0) {
      state.SkipWithError("run failed");
      return;
    }
    benchmark::DoNotOptimize(result->stdout_text);
  }
}
BENCHMARK(BM_RunProcessTrivialChild)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline of the line throughput: the same child's output read whole into one text.
void BM_BareReadLines(benchmark::State &state) {
  if (!have_helpers(state))
    return;
  const auto lines = state.range(0);
  const std::string program = helper("print_lines").string();
  for (auto _ : state) {
    std::string out;
    if (!bare_run(program, {std::to_string(lines), "80"}, out) ||
        out.size() != static_cast<std::size_t>(lines) * 80) {
      state.SkipWithError("bare run failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_BareReadLines)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lines of 80 bytes through the runner with a sink that does nothing.
void BM_RunProcessLineThroughput(benchmark::State &state) {
  if (!have_helpers(state))
    return;
  const auto lines = state.range(0);
  const auto program = helper("print_lines");
  const std::vector<std::string> args = {std::to_string(lines), "80"};
  for (auto _ : state) {
    auto result =
        yut::run_process(program, args, {}, std::nullopt, {120s, 60s}, [](std::string_view) {});
    if (!result || result->stdout_text.size() != static_cast<std::size_t>(lines) * 80) {
      state.SkipWithError("run failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RunProcessLineThroughput)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
