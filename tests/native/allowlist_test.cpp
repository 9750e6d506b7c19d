/*
 * Table-driven tests of the argument allowlist. validate_args must accept the listed command and
 * subcommand pairs and refuse the rest with an exact text. check_window keeps uninstall and
 * delete-sessions to one window label, and check_language accepts only a missing value or two
 * lower-case codes. The read-only and install-or-prepare classifiers run over the same kind of
 * argument vectors. Each check's outcome is turned into its refusal string by the shared helper,
 * so passing and each kind of refusal compare as plain strings.
 */
#include "allowlist.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace yut {
namespace {

using Args = std::vector<std::string>;

// The refusal text, or "" when the rule lets the request through.
template <class R> std::string refusal(const R &outcome) {
  // The outcome converts to true on success and carries error() only on failure. An empty string
  // therefore means "let through", so no case can expect a refusal whose text is empty.
  return outcome ? std::string() : outcome.error();
}

// One row of the validate_args table: the arguments, and the exact refusal expected or "" when
// they must pass.
struct ArgsCase {
  Args args;
  std::string refusal;
};

TEST(ValidateArgs, AllowsAndRefusesByTheTable) {
  using namespace std::string_literals;
  // The s suffix keeps embedded NUL bytes inside the std::string; a plain literal would stop at
  // the first NUL. A refused pair is reported as the first two words joined by one space, with an
  // empty second word when only one is given, so "desktop" alone yields a trailing space. Matching
  // is case-sensitive, and "yut" as a first word is itself refused. After login and route only
  // flags may follow; a later non-flag word, even an empty one, gives "unexpected argument after"
  // the command.
  const std::vector<ArgsCase> cases = {
      {{}, "no command"},
      {{"desktop"}, "command not allowed: desktop "},
      {{"desktop", "--json"}, "command not allowed: desktop "},
      {{"desktop", ""}, "command not allowed: desktop "},
      {{"route", "list"}, "command not allowed: route list"},
      {{"Desktop", "overview"}, "command not allowed: Desktop overview"},
      {{"desktop", "Overview"}, "command not allowed: desktop Overview"},
      {{"logout", "now"}, "command not allowed: logout now"},
      {{"yut", "desktop", "overview"}, "command not allowed: yut desktop"},
      {{"desktop", "overview"}, ""},
      {{"desktop", "connect", "claude-code", "--json"}, ""},
      {{"desktop", "set", "x", "", "plain words"}, ""},
      {{"desktop", "delete-sessions", "a", "b"}, ""},
      {{"route"}, ""},
      {{"route", "--json"}, ""},
      {{"route", "default", "r1"}, ""},
      {{"login", "--json", "--with-key"}, ""},
      {{"login", "-"}, ""},
      {{"logout"}, ""},
      {{"login", "--json", "x"}, "unexpected argument after login"},
      {{"login", "--json", ""}, "unexpected argument after login"},
      {{"route", "--json", "--x", "list"}, "unexpected argument after route"},
      // Checks run in order: the pair before NUL, the flags before NUL.
      {{"desktop", "connect", "a\0b"s}, "argument contains NUL"},
      {{"desktop\0"s, "overview"}, "command not allowed: desktop\0 overview"s},
      {{"login", "--a\0"s}, "argument contains NUL"},
      {{"login", "--j", "x\0"s}, "unexpected argument after login"},
  };
  for (const auto &c : cases) {
    // A row has no name of its own, so the printed argument vector labels any failure.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(refusal(validate_args(c.args)), c.refusal);
  }
}

// Each pair passes with nothing after it. "route", "login" and "logout" also pass as single words,
// while the table above shows "desktop" alone refused.
TEST(ValidateArgs, EveryAllowedPairPasses) {
  const std::vector<Args> allowed = {
      {"desktop", "overview"},
      {"desktop", "connect"},
      {"desktop", "disconnect"},
      {"desktop", "preview"},
      {"desktop", "config"},
      {"desktop", "set"},
      {"desktop", "install"},
      {"desktop", "prepare"},
      {"desktop", "uninstall"},
      {"desktop", "open"},
      {"desktop", "sessions"},
      {"desktop", "delete-sessions"},
      {"desktop", "doctor"},
      {"desktop", "models"},
      {"desktop", "speedtest"},
      {"desktop", "versions"},
      {"route"},
      {"route", "add"},
      {"route", "remove"},
      {"route", "models"},
      {"route", "default"},
      {"login"},
      {"logout"},
  };
  for (const auto &args : allowed) {
    EXPECT_TRUE(validate_args(args)) << testing::PrintToString(args);
  }
}

// check_window takes the calling label, the arguments, and the one label allowed to run the
// restricted commands, here "main". The label is compared exactly, so "Main" and "" are refused,
// and the name appears in the text. Only the second word is inspected: "--json" in second place or
// a first word of "route" escapes the rule, and empty or one-word vectors pass.
TEST(CheckWindow, OnlyMainMayUninstallOrDeleteSessions) {
  struct Case {
    std::string label;
    Args args;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"popover", {"desktop", "uninstall", "x"}, "command not allowed from window popover"},
      {"popover", {"desktop", "delete-sessions"}, "command not allowed from window popover"},
      // The window rule does not care whether the arguments would pass their own checks.
      {"popover", {"desktop", "uninstall", "\0"}, "command not allowed from window popover"},
      {"", {"desktop", "uninstall"}, "command not allowed from window "},
      {"Main", {"desktop", "uninstall"}, "command not allowed from window Main"},
      {"main", {"desktop", "uninstall", "x"}, ""},
      {"main", {"desktop", "delete-sessions"}, ""},
      {"popover", {"desktop", "install", "x"}, ""},
      {"popover", {"desktop", "--json", "uninstall"}, ""},
      {"popover", {"route", "uninstall"}, ""},
      {"popover", {"desktop"}, ""},
      {"popover", {}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label + " " + testing::PrintToString(c.args));
    EXPECT_EQ(refusal(check_window(c.label, c.args, "main")), c.refusal);
  }
}

// nullopt stands for no language given and passes. A present value must equal "zh" or "en"
// exactly, so upper case, a region suffix, a trailing space and the empty string are all refused
// with the value quoted.
TEST(CheckLanguage, OnlyLowerCaseZhOrEn) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, ""},
      {"zh", ""},
      {"en", ""},
      {"ZH", "language not allowed: ZH"},
      {"en-US", "language not allowed: en-US"},
      {"", "language not allowed: "},
      {"zh ", "language not allowed: zh "},
  };
  for (const auto &[lang, expected] : cases) {
    EXPECT_EQ(refusal(check_language(lang)), expected) << lang.value_or("<none>");
  }
}

// is_read_only holds for overview, sessions, versions, preview, models and config under desktop.
// is_install_or_prepare holds for desktop install and desktop prepare only. Both compare the words
// case-sensitively and are false for an empty vector and for desktop alone. route models is not
// read-only even though desktop models is.
TEST(ArgsClasses, ReadOnlyAndLongStreams) {
  struct Case {
    Args args;
    bool read_only;
    bool long_stream;
  };
  const std::vector<Case> cases = {
      {{"desktop", "overview"}, true, false},
      {{"desktop", "sessions", "x"}, true, false},
      {{"desktop", "versions"}, true, false},
      {{"desktop", "preview", "x"}, true, false},
      {{"desktop", "models"}, true, false},
      {{"desktop", "config", "x"}, true, false},
      {{"desktop", "connect", "x"}, false, false},
      {{"route", "models"}, false, false},
      {{"desktop"}, false, false},
      {{"desktop", "install", "x"}, false, true},
      {{"desktop", "prepare"}, false, true},
      {{"desktop", "Install"}, false, false},
      {{"desktop", "uninstall"}, false, false},
      {{"login", "--json"}, false, false},
      {{}, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(is_read_only(c.args), c.read_only);
    EXPECT_EQ(is_install_or_prepare(c.args), c.long_stream);
  }
}

} // namespace
} // namespace yut
