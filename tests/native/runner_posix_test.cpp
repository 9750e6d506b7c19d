// The runner's cases that only POSIX systems have: signals and execute permissions.
#include "runner.h"
#include "support/test_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using Kind = yut::RunError::Kind;

TEST(RunProcessPosix, ChildEndedBySignalHasNoCode) {
  // For each value passed to the exit_code helper the run still succeeds, but since the child was
  // ended by a signal it reports no exit code.
  for (const std::string signal : {"-15", "-9"}) {
    // The limits are a 10 s deadline with no stall limit, and the sink ignores every line.
    const auto result = yut::run_process(yut::test::helper_program("exit_code"), {signal}, {},
                                         std::nullopt, {10s, std::nullopt}, [](auto) {});
    ASSERT_TRUE(result.has_value()) << signal;
    EXPECT_EQ(result->code, std::nullopt) << signal;
  }
}

TEST(RunProcessPosix, ProgramThatCannotBeExecutedGivesTheSystemError) {
  const auto folder = std::filesystem::temp_directory_path();
  // The process id in the file name keeps test processes that run at the same time from sharing
  // one file.
  const auto text_file = folder / ("yut-process-test-" + std::to_string(yut::test::own_pid()));
  std::ofstream(text_file) << "not a program\n";
  // The file is left readable by its owner but not executable, and the folder is tried as the
  // second program; starting either must fail.
  std::filesystem::permissions(text_file, std::filesystem::perms::owner_read);
  for (const auto &program : {text_file, folder}) {
    const auto result =
        yut::run_process(program, {}, {}, std::nullopt, {10s, std::nullopt}, [](auto) {});
    ASSERT_FALSE(result.has_value()) << program;
    EXPECT_EQ(result.error().kind, Kind::Failed);
    // The error text must end with the system's error number in parentheses.
    EXPECT_TRUE(result.error().text.ends_with("(os error 13)")) << result.error().text;
  }
  std::filesystem::remove(text_file);
}

} // namespace
