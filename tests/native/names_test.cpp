#include "names.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "names_text.h"

namespace yut {
namespace {

TEST(ParseNames, ReadsTheCompiledDocumentAndIgnoresCommands) {
  const auto names = parse_names(kNamesJson);
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(names->windows.main, "main");
  EXPECT_EQ(names->windows.popover, "popover");
  EXPECT_EQ(names->events.changed, "yut://changed");
  EXPECT_EQ(names->events.line, "yut://line");
  EXPECT_EQ(names->events.settings, "yut://settings");
  EXPECT_EQ(names->events.navigate, "yut://navigate");
  EXPECT_EQ(names->events.popoverShown, "yut://popover-shown");
}

TEST(ParseNames, AcceptsTheArrayFormOfEveryRecord) {
  const auto names = parse_names(R"([["m","p"],["c","l","s","n","ps"]])");
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(names->windows.main, "m");
  EXPECT_EQ(names->windows.popover, "p");
  EXPECT_EQ(names->events.changed, "c");
  EXPECT_EQ(names->events.popoverShown, "ps");

  const auto mixed = parse_names(
      R"({"windows":["m","p"],"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps"}})");
  ASSERT_TRUE(mixed) << mixed.error();
  EXPECT_EQ(mixed->windows.popover, "p");
  EXPECT_EQ(mixed->events.navigate, "n");
}

const std::string kWindows = R"("windows":{"main":"m","popover":"p"})";
const std::string kEvents =
    R"("events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps"})";

struct Case {
  std::string text;
  std::string error; // empty: parses; otherwise a part of the error text
};

TEST(ParseNames, StrictReading) {
  const std::vector<Case> cases = {
      // Extra keys at every level are skipped, whatever their value.
      {"{" + kWindows + "," + kEvents + R"(,"extra":[1,{"a":null}]})", ""},
      {R"({"windows":{"main":"m","popover":"p","x":1},)" + kEvents + "}", ""},
      {R"({"windows":{"main":"m","popover":"p"},"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps","x":{}}})",
       ""},
      // Inside a skipped value nothing is inspected, repeated keys included.
      {"{" + kWindows + "," + kEvents + R"(,"commands":{"a":"1","a":"2"}})", ""},
      // Trailing JSON whitespace is fine, anything else is not.
      {"{" + kWindows + "," + kEvents + "}\n", ""},
      {"{" + kWindows + "," + kEvents + "} \t\r\n  ", ""},
      {"{" + kWindows + "," + kEvents + "}x", "expected end of input"},
      {"{" + kWindows + "," + kEvents + "}{}", "expected end of input"},
      {"{" + kWindows + "," + kEvents + "}\n//", "expected end of input"},
      // Missing and repeated keys.
      {"{" + kWindows + "}", "missing field `events`"},
      {"{" + kEvents + "}", "missing field `windows`"},
      {R"({"windows":{"main":"m"},)" + kEvents + "}", "missing field `popover`"},
      {"{" + kWindows + "," + kWindows + "," + kEvents + "}", "duplicate field `windows`"},
      {R"({"windows":{"main":"m","main":"m","popover":"p"},)" + kEvents + "}",
       "duplicate field `main`"},
      {"{" + kWindows + "," + kEvents + R"(,"commands":{},"commands":{}})",
       "duplicate field `commands`"},
      {R"([["m","p","p"],["c","l","s","n","ps"]])", "struct Windows with 2 elements"},
      {R"([{"main":"m","popover":"p"},{"changed":"c","changed":"c"}])",
       "duplicate field `changed`"},
      // Wrong shapes name the record they expected.
      {"42", "expected struct Names"},
      {"\"names\"", "expected struct Names"},
      {R"([["m","p"]])", "struct Names with 2 elements"},
      {R"({"windows":"main",)" + kEvents + "}", "expected struct Windows"},
      {"{" + kWindows + R"(,"events":null})", "expected struct Events"},
      {R"([["m","p"],["c","l","s","n"]])", "struct Events with 5 elements"},
      {R"({"windows":{"main":1,"popover":"p"},)" + kEvents + "}", "invalid type: integer"},
      // A byte-order mark is not JSON whitespace, before the value or after it.
      {"\xEF\xBB\xBF{" + kWindows + "," + kEvents + "}", "byte-order mark"},
      {"{" + kWindows + "," + kEvents + "}\xEF\xBB\xBF", "expected end of input"},
      // Not JSON at all.
      {"", "unexpected end of input"},
      {"{" + kWindows + "," + kEvents, "unexpected end of input"},
  };
  for (const auto &c : cases) {
    const auto names = parse_names(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(names) << c.text << "\n" << names.error();
    } else {
      ASSERT_FALSE(names) << c.text;
      EXPECT_NE(names.error().find(c.error), std::string::npos)
          << c.text << "\nerror: " << names.error() << "\nwanted: " << c.error;
    }
  }
}

TEST(Names, ConcurrentFirstUsersShareOneValue) {
  std::vector<const Names *> seen(16);
  std::vector<std::thread> threads;
  for (auto &slot : seen) {
    threads.emplace_back([&slot] { slot = &names(); });
  }
  for (auto &t : threads) {
    t.join();
  }
  EXPECT_EQ(std::set<const Names *>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(seen.front()->events.popoverShown, "yut://popover-shown");
  EXPECT_EQ(&names(), seen.front());
}

TEST(NamesDeathTest, MalformedTableEndsTheProcessWith101) {
  EXPECT_EXIT(names_malformed("missing field `events`"), testing::ExitedWithCode(101),
              "names.json is malformed: missing field `events`");
}

} // namespace
} // namespace yut
