// The guarded road around one run of the companion program beside the least a program can do
// with the same child: a guarded "yut" run (argument reading, window rule, allow-list, language,
// the cached installation check, the runner, the reply text and the run's record) of an installed
// child that prints one envelope line and exits 0, beside posix_spawn + read + waitpid of that
// same installed child, interleaved in one run. The GUI host is left out: a one-shot run emits
// nothing.
// Usage: invoke_bench [--json] [--rounds=N]
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "allowlist.h"
#include "bare_spawn.h"
#include "compare.h"
#include "installation.h"
#include "internal/invoke_steps.h"
#include "invoke.h"
#include "names.h"

namespace {

namespace fs = std::filesystem;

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
yut::Result<std::string> guarded_run(yut::Installation &installation) {
  auto args = yut::read_call_args(call_arguments());
  if (!args) {
    return yut::fail(args.error());
  }
  const yut::CallRequest request = yut::call_request("main", std::move(*args));
  if (auto allowed = yut::check_window(request.label, request.args, yut::names().windows.main);
      !allowed) {
    return yut::fail(allowed.error());
  }
  return yut::reply_text(yut::run_call(installation, request.args, request.input, request.lang,
                                       request.limits, [](std::string_view) {}));
}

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
  const bool json = bench::wants_json(argc, argv);
  if (!fs::exists(kShipped)) {
    std::fprintf(stderr, "build the test helpers first (the native tests build them)\n");
    return 1;
  }
  silence_stderr();
  Installed installed;
  // The first guarded run installs the program.
  if (!guarded_run(installed.installation())) {
    std::printf("the first guarded run failed\n");
    return 1;
  }
  const std::string program = installed.installation().installed_path().string();
  const auto rounds = bench::interleave(
      bench::rounds_arg(argc, argv, 300), 20, [&] { return bench::bare_spawn(program, kArgs) > 0; },
      [&] { return guarded_run(installed.installation()).has_value(); });
  bench::print(bench::time_row("guarded run of a trivial child (prints one envelope)",
                               "posix_spawn + read + waitpid of the same child", rounds),
               json);
  return rounds.ok ? 0 : 1;
}
