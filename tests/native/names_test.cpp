/*
 * Tests parse_names, which reads the names document into windows, events, commands and operations
 * records, and names(), the shared value built from the embedded document. Each record may be an
 * object keyed by field name or an array in field order, and the two forms can be mixed record by
 * record; the string constants below build documents in either form. The StrictReading cases check
 * that unknown keys are skipped, repeated or missing fields are refused, only JSON whitespace may
 * follow the value, and an error names the record it expected. Later tests check the 128-level
 * nesting limit, that concurrent first callers of names() share one object, and that
 * names_malformed ends the process.
 */
#include "names.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "names_text.h"

namespace yut {
namespace {

// Parses the embedded kNamesJson text and checks a sample of fields against literal values, so a
// change to either the document or the field mapping shows up here.
TEST(ParseNames, ReadsTheCompiledDocument) {
  const auto names = parse_names(kNamesJson);
  // Streaming error() into the assertion makes a failed parse report the parser's own message
  // rather than just false.
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(names->windows.main, "main");
  EXPECT_EQ(names->windows.popover, "popover");
  EXPECT_EQ(names->events.changed, "yut://changed");
  EXPECT_EQ(names->events.line, "yut://line");
  EXPECT_EQ(names->events.settings, "yut://settings");
  EXPECT_EQ(names->events.navigate, "yut://navigate");
  EXPECT_EQ(names->events.popoverShown, "yut://popover-shown");
  EXPECT_EQ(names->events.updateProgress, "yut://update-progress");
  EXPECT_EQ(names->commands.yut, "yut");
  EXPECT_EQ(names->commands.yutStream, "yut_stream");
  EXPECT_EQ(names->commands.log, "log_event");
  EXPECT_EQ(names->commands.rememberedOverview, "remembered_overview");
  EXPECT_EQ(names->operations.dialogOpen, "dialog.open");
  EXPECT_EQ(names->operations.windowStartDragging, "window.start_dragging");
}

// The commands and operations records, in both forms, for documents built below.
const std::string kCommandValues = R"("y","ys","w","s","h","z","q","l","r")";
// The array forms list nine values each, in the same order as the nine keys of kCommands and
// kOperations, so "ys" is yutStream and "g" is windowStartDragging in both forms.
const std::string kOperationValues = R"("d","o","v","p","x","c","i","t","g")";
const std::string kCommands =
    R"("commands":{"yut":"y","yutStream":"ys","watchPaths":"w","showMain":"s","hidePopover":"h",)"
    R"("sizePopover":"z","quit":"q","log":"l","rememberedOverview":"r"})";
const std::string kOperations =
    R"("operations":{"dialogOpen":"d","openerOpenUrl":"o","openerRevealItem":"v",)"
    R"("pathHomeDir":"p","processRelaunch":"x","updaterCheck":"c","updaterInstall":"i",)"
    R"("windowToggleMaximize":"t","windowStartDragging":"g"})";
// Both tails begin with a comma: kTail adds commands and operations as object members after
// windows and events, and kTailArrays adds them as the third and fourth elements of the top-level
// array.
const std::string kTail = "," + kCommands + "," + kOperations;
const std::string kTailArrays = ",[" + kCommandValues + "],[" + kOperationValues + "]";

TEST(ParseNames, AcceptsTheArrayFormOfEveryRecord) {
  // The top-level array holds the four records in the order windows, events, commands, operations,
  // and here each record is itself an array.
  const auto names = parse_names(R"([["m","p"],["c","l","s","n","ps","u"])" + kTailArrays + "]");
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(names->windows.main, "m");
  EXPECT_EQ(names->windows.popover, "p");
  EXPECT_EQ(names->events.changed, "c");
  EXPECT_EQ(names->events.popoverShown, "ps");
  EXPECT_EQ(names->events.updateProgress, "u");
  EXPECT_EQ(names->commands.yutStream, "ys");
  EXPECT_EQ(names->commands.rememberedOverview, "r");
  EXPECT_EQ(names->operations.dialogOpen, "d");
  EXPECT_EQ(names->operations.windowStartDragging, "g");

  // Forms can differ per record inside one document: windows and commands are arrays here, while
  // events and operations are objects.
  const auto mixed = parse_names(
      R"({"windows":["m","p"],"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps","updateProgress":"u"},"commands":[)" +
      kCommandValues + "]," + kOperations + "}");
  ASSERT_TRUE(mixed) << mixed.error();
  EXPECT_EQ(mixed->windows.popover, "p");
  EXPECT_EQ(mixed->events.navigate, "n");
  EXPECT_EQ(mixed->commands.quit, "q");
  EXPECT_EQ(mixed->operations.openerRevealItem, "v");
}

const std::string kWindows = R"("windows":{"main":"m","popover":"p"})";
// kEvents already carries kTail, so "{" + kWindows + "," + kEvents + "}" is a complete valid
// document; most cases below add to that base or break it.
const std::string kEvents =
    R"("events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps",)"
    R"("updateProgress":"u"})" +
    kTail;

// An expected error is matched as a substring, so only a stable part of the parser's message has
// to appear in the case.
struct Case {
  std::string text;
  std::string error; // empty: parses; otherwise a part of the error text
};

TEST(ParseNames, StrictReading) {
  // Because kEvents already holds commands and operations, appending "commands":{} or
  // "operations":{} repeats a field, so those two cases fail as duplicates and not as missing
  // fields.
  const std::vector<Case> cases = {
      // Extra keys at every level are skipped, whatever their value.
      {"{" + kWindows + "," + kEvents + R"(,"extra":[1,{"a":null}]})", ""},
      {R"({"windows":{"main":"m","popover":"p","x":1},)" + kEvents + "}", ""},
      {R"({"windows":{"main":"m","popover":"p"},"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps","updateProgress":"u","x":{}})" +
           kTail + "}",
       ""},
      // Inside a skipped value nothing is inspected, repeated keys included.
      {"{" + kWindows + "," + kEvents + R"(,"extra":{"a":"1","a":"2"}})", ""},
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
      {"{" + kWindows + "," + kEvents + R"(,"commands":{}})", "duplicate field `commands`"},
      {"{" + kWindows + "," + kEvents + R"(,"operations":{}})", "duplicate field `operations`"},
      {R"({"windows":{"main":"m","popover":"p"},"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps","updateProgress":"u"},)" +
           kOperations + "}",
       "missing field `commands`"},
      {R"({"windows":{"main":"m","popover":"p"},"events":{"changed":"c","line":"l","settings":"s","navigate":"n","popoverShown":"ps","updateProgress":"u"},)" +
           kCommands + "}",
       "missing field `operations`"},
      {R"([["m","p","p"],["c","l","s","n","ps","u"])" + kTailArrays + "]",
       "struct Windows with 2 elements"},
      {R"([{"main":"m","popover":"p"},{"changed":"c","changed":"c"}])",
       "duplicate field `changed`"},
      // Wrong shapes name the record they expected.
      {"42", "expected struct Names"},
      {"\"names\"", "expected struct Names"},
      {R"([["m","p"]])", "struct Names with 4 elements"},
      {R"({"windows":"main",)" + kEvents + "}", "expected struct Windows"},
      {"{" + kWindows + R"(,"events":null)" + kTail + "}", "expected struct Events"},
      {R"([["m","p"],["c","l","s","n","ps"])" + kTailArrays + "]", "struct Events with 6 elements"},
      {R"([["m","p"],["c","l","s","n","ps","u"],7,[)" + kOperationValues + "]]",
       "expected struct Commands"},
      {R"([["m","p"],["c","l","s","n","ps","u"],[)" + kCommandValues + R"(],["d"]])",
       "struct Operations with 9 elements"},
      {R"({"windows":{"main":1,"popover":"p"},)" + kEvents + "}", "invalid type: integer"},
      // A byte-order mark is not JSON whitespace, before the value or after it.
      {"\xEF\xBB\xBF{" + kWindows + "," + kEvents + "}", "byte-order mark"},
      {"{" + kWindows + "," + kEvents + "}\xEF\xBB\xBF", "expected end of input"},
      // Not JSON at all.
      {"", "unexpected end of input"},
      {"{" + kWindows + "," + kEvents, "unexpected end of input"},
  };
  // ASSERT_FALSE stops the test at the first text that wrongly parses, before error() is read from
  // it.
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

// The shell's one nesting limit: a document nested deeper than 128 levels is refused before any
// of it is read, in either form, even inside a value that would be skipped.
TEST(ParseNames, RefusesNestingPastTheLimit) {
  // nested(n) gives n opening brackets then n closing ones, so nested(2) is "[[]]", an empty array
  // two levels deep.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // The outer object is level 1, so 127 brackets inside it reach level 128, the deepest allowed;
  // nested(128) in the same place reaches 129 and is refused.
  const std::string within = "{" + kWindows + "," + kEvents + R"(,"extra":)" + nested(127) + "}";
  EXPECT_TRUE(parse_names(within)) << parse_names(within).error();
  // All three texts must give exactly the depth message: one level past the limit inside a skipped
  // value, a bare 150,000-deep array, and the same depth in the events slot of the array form,
  // where a wrong-shaped Events record would otherwise be reported.
  const std::string cases[] = {
      "{" + kWindows + "," + kEvents + R"(,"extra":)" + nested(128) + "}",
      nested(150'000),
      std::string(R"([["m","p"],)").append(nested(150'000)).append("]"),
  };
  for (const auto &text : cases) {
    const auto names = parse_names(text);
    // Only the first 80 characters are printed, since these texts run to 300,000 characters.
    ASSERT_FALSE(names) << text.substr(0, 80);
    EXPECT_EQ(names.error(), "nested deeper than 128 levels");
  }
}

// Sixteen threads make their first call to names() at once and store the address each got; a set
// of one address shows a single shared object, and the last check shows later calls return that
// same object.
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
  // The value read is the embedded document's, not a default, as the popover event name shows.
  EXPECT_EQ(seen.front()->events.popoverShown, "yut://popover-shown");
  EXPECT_EQ(&names(), seen.front());
}

// EXPECT_EXIT runs the call in a child process and requires exit code 101 and a standard error
// output that matches the message, which carries the parse error it was given.
TEST(NamesDeathTest, MalformedTableEndsTheProcessWith101) {
  EXPECT_EXIT(names_malformed("missing field `events`"), testing::ExitedWithCode(101),
              "names.json is malformed: missing field `events`");
}

} // namespace
} // namespace yut
