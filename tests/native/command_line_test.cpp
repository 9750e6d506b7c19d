#include "command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteArgument, FollowsTheCRuntimeSplittingRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"tab\there", "\"tab\there\""},
      {"line\nend", "\"line\nend\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"\"", "\"\\\"\""},
      {"back\\slash", "back\\slash"}, // no quoting needed: backslashes stay literal
      {"C:\\dir with space\\", "\"C:\\dir with space\\\\\""}, // doubled before the closing mark
      {"a\\\\ b", "\"a\\\\ b\""},   // literal inside quotes when no mark follows
      {"x\\\"y", "\"x\\\\\\\"y\""}, // one backslash before a mark: 2n+1
      {"trailing\\", "trailing\\"},
      {"中文", "中文"},
  };
  for (const auto &[arg, quoted] : cases)
    EXPECT_EQ(yut::quote_argument(arg), quoted) << arg;
}

TEST(CommandLine, QuotesTheProgramWithoutEscapes) {
  EXPECT_EQ(yut::command_line("C:\\Program Files\\yut\\yut.exe", {"desktop", "a b", ""}),
            "\"C:\\Program Files\\yut\\yut.exe\" desktop \"a b\" \"\"");
  EXPECT_EQ(yut::command_line("C:\\a\\", {}), "\"C:\\a\\\"");
}

} // namespace
