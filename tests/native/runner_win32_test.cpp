// The runner's cases that only Windows has: 32-bit exit codes, programs the loader refuses, and
// ending the tree through "taskkill.exe" from System32 of SystemRoot.
#include "runner.h"
#include "support/temp_dir.h"
#include "support/test_os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = yut::RunError::Kind;
using yut::test::helper_program;

// Runs the named helper and passes each output line to the callback. When `lines` is given, every
// line is appended to it in arrival order, so a test can read what the helper printed, such as a
// process id.
yut::RunResult run(const std::string &name, const std::vector<std::string> &args,
                   yut::CallTimeouts limits, std::vector<std::string> *lines = nullptr) {
  return yut::run_process(helper_program(name), args, {}, std::nullopt, limits,
                          [lines](std::string_view line) {
                            if (lines != nullptr)
                              lines->emplace_back(line);
                          });
}

// Reads a file one entry per line without line endings. A missing file gives an empty vector, so a
// comparison with it fails instead of throwing.
std::vector<std::string> read_lines(const fs::path &file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Sets SystemRoot for the test's duration (absent: removed), then puts the old value back.
class SystemRoot {
public:
  explicit SystemRoot(const std::optional<std::string> &value) {
    // The value is copied at once because the pointer getenv returns may stop being valid once the
    // variable is changed below.
    if (const char *old = std::getenv("SystemRoot"))
      old_ = old;
    if (value)
      yut::test::set_env("SystemRoot", *value);
    else
      yut::test::unset_env("SystemRoot");
  }
  // Only a value that existed at construction is written back. If SystemRoot was absent then,
  // whatever the test set is left as it is.
  ~SystemRoot() {
    if (old_)
      yut::test::set_env("SystemRoot", *old_);
  }

private:
  std::optional<std::string> old_;
};

TEST(RunProcessWindows, ExitCodesAboveTheSignedRangeReadAsNegative) {
  // The helper exits with -1, which Windows keeps as an unsigned 32-bit code; the runner must hand
  // it back as the signed value.
  const auto result = run("exit_code", {"-1"}, {10s, std::nullopt});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, -1); // 0xFFFFFFFF
}

TEST(RunProcessWindows, ProgramTheSystemCannotStartGivesItsError) {
  yut::TempDir dir("yut-runner-win");
  const fs::path text_file = dir.path() / "not-a-program.exe";
  std::ofstream(text_file) << "not a program\n";
  // Neither a text file named like an executable nor a directory can be started. Each must come
  // back as Failed, with the system error number in the text.
  for (const fs::path &program : {text_file, dir.path()}) {
    const auto result =
        yut::run_process(program, {}, {}, std::nullopt, {10s, std::nullopt}, [](auto) {});
    ASSERT_FALSE(result.has_value()) << program;
    EXPECT_EQ(result.error().kind, Kind::Failed);
    EXPECT_TRUE(result.error().text.find("(os error ") != std::string::npos) << result.error().text;
  }
}

TEST(RunProcessWindows, LimitRunsTaskkillFromSystemRootOnTheChild) {
  // A stand-in taskkill records how it was called; the child is then ended by the runner itself.
  yut::TempDir root("yut-runner-root");
  fs::create_directories(root.path() / "System32");
  const fs::path taskkill = root.path() / "System32" / "taskkill.exe";
  // The copied helper writes the arguments it gets, one per line, to "taskkill.exe.args" beside
  // itself, and the test reads that file after the run.
  fs::copy_file(helper_program("record_args"), taskkill);
  std::vector<std::string> lines;
  {
    // SystemRoot points at the temporary root only inside this block. The runner therefore looks
    // for System32\taskkill.exe there, and the old value is back before the checks below.
    SystemRoot system_root(root.path().string());
    // The child goes quiet, so the 1s second limit, far below the 30s first one, trips first and
    // the call ends as Stalled.
    const auto result = run("silent_after_line", {}, {30s, 1s}, &lines);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, Kind::Stalled);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(read_lines(root.path() / "System32" / "taskkill.exe.args"),
            (std::vector<std::string>{"/T", "/F", "/PID", lines[0]}));
  EXPECT_TRUE(yut::test::process_gone(lines[0]));
}

TEST(RunProcessWindows, WithoutSystemRootOnlyTheChildEnds) {
  std::vector<std::string> lines;
  {
    // With no SystemRoot the runner has no place to find taskkill, so only its direct child can be
    // ended.
    SystemRoot system_root(std::nullopt);
    const auto result = run("hold_output", {"stdout"}, {30s, 1s}, &lines);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, Kind::Stalled);
  }
  ASSERT_EQ(lines.size(), 1u);
  // Here the printed line is the grandchild's id, and that process must still be alive. It is
  // ended by hand so it does not outlive the test.
  EXPECT_FALSE(yut::test::process_gone(lines[0])) << "the grandchild is out of reach";
  yut::test::end_process(lines[0]);
}

TEST(RunProcessWindows, RealTaskkillEndsTheGrandchild) {
  if (yut::test::under_wine())
    GTEST_SKIP() << "Wine's taskkill has no /T";
  std::vector<std::string> lines;
  // This is the same stall with the real SystemRoot, so the system's taskkill ends the tree and
  // the grandchild must be gone.
  const auto result = run("hold_output", {"stdout"}, {30s, 1s}, &lines);
  ASSERT_FALSE(result.has_value());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(yut::test::process_gone(lines[0]));
}

} // namespace
