/*
 * Tests the log module: resolving the data folder from YUT_HOME or the home folder, creating
 * folders, building compact one-line JSON records, cutting UI records by character count,
 * converting clock readings to epoch milliseconds, a fixed-window rate limit, and appending to the
 * log file with rotation. Most tests are independent and use their own TempDir, and the
 * environment is changed only through set_env and unset_env. The log path is process-wide state
 * that init_log sets only once, so every check that needs it sits in the final test. There,
 * records go to standard error and, once the path is set, to the file.
 */
#include "log.h"
#include "platform/append.h"
#include "support/test_os.h"
#include "text.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

// Binary mode keeps the bytes exactly as written, so line endings and sizes can be compared.
std::string read_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A trailing newline adds no empty entry, and a last line without a newline is still returned.
std::vector<std::string> read_lines(const fs::path &file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// ---- Data folder ----

TEST(DataHome, ResolutionRule) {
  // Only the path is computed and nothing is created. An empty YUT_HOME counts as unset, and a
  // non-empty one is used as given, untrimmed and even if relative.
  const fs::path home = "/home/someone";
  EXPECT_EQ(resolve_data_home(std::nullopt, home).value(), home / ".yut");
  EXPECT_EQ(resolve_data_home("", home).value(), home / ".yut");
  EXPECT_EQ(resolve_data_home("/data/yut", home).value(), fs::path("/data/yut"));
  EXPECT_EQ(resolve_data_home(" rel/dir ", std::nullopt).value(), fs::path(" rel/dir "));
  // When YUT_HOME is unset or empty and the home folder is unknown, the only outcome is this
  // error.
  for (const auto &unset : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    const auto missing = resolve_data_home(unset, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "YUT_HOME is not set and the home directory is unknown");
  }
}

TEST(DataHome, ReadsYutHomeFromTheEnvironment) {
  yut::test::set_env("YUT_HOME", "/somewhere/else");
  EXPECT_EQ(data_home(fs::path("/home/x")).value(), fs::path("/somewhere/else"));
  // A folder named in any script reaches the path whole (on Windows through UTF-16).
  yut::test::set_env("YUT_HOME", "/数据/yut");
  EXPECT_EQ(data_home(fs::path("/home/x")).value(), path_from_utf8("/数据/yut"));
  yut::test::set_env("YUT_HOME", "");
  EXPECT_EQ(data_home(fs::path("/home/x")).value(), fs::path("/home/x/.yut"));
  // The variable is removed here, so later tests see it unset. With no home folder, data_home then
  // fails.
  yut::test::unset_env("YUT_HOME");
  EXPECT_FALSE(data_home(std::nullopt));
  EXPECT_EQ(data_home(fs::path("/home/x")).value(), fs::path("/home/x/.yut"));
}

TEST(EnsureDir, CreatesParentsAndAcceptsAnExistingFolder) {
  TempDir temp;
  const fs::path deep = temp.path() / "a" / "b" / "c";
  // Every missing parent is created. A second call on an existing folder also succeeds.
  ASSERT_TRUE(ensure_dir(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(ensure_dir(deep));
}

TEST(EnsureDir, ReportsTheSystemError) {
  TempDir temp;
  // A regular file as the target, or as a parent of it, makes creation fail in both cases.
  const fs::path file = temp.path() / "plain";
  std::ofstream(file) << "x";
  const fs::path below = file / "sub";
  for (const fs::path &target : {file, below}) {
    const auto made = ensure_dir(target);
    ASSERT_FALSE(made) << target;
    EXPECT_THAT(made.error(), StartsWith("create " + target.string() + ": "));
    // The system's message, then its code (no regular expression: Windows builds of the test
    // framework know only a simple dialect).
    EXPECT_THAT(made.error(), testing::HasSubstr(" (os error "));
    EXPECT_THAT(made.error(), testing::EndsWith(")"));
  }
}

// ---- Lines ----

TEST(BuildLogLine, CompactWithKeysSortedByBytesAtEveryLevel) {
  // Top-level keys come out as detail, result, what, when, who, with no spaces. When is written as
  // a number.
  EXPECT_EQ(build_log_line("shell", "app.quit", 1765776000000, "ok", {{"from", "tray"}}),
            R"({"detail":{"from":"tray"},"result":"ok","what":"app.quit","when":1765776000000,)"
            R"("who":"shell"})");

  // The detail is given as version, path, action and comes out sorted as action, path, version.
  json detail = {{"version", "1.2.3"}, {"path", "/p"}, {"action", "kept"}};
  EXPECT_THAT(build_log_line("shell", "core.ensure", 1, "ok", detail),
              StartsWith(R"({"detail":{"action":"kept","path":"/p","version":"1.2.3"},)"));

  // Byte order: upper case before lower case, multi-byte UTF-8 after ASCII, at any depth.
  json nested = {{"z", {{"\xC3\xA9", 1}, {"b", 2}, {"B", 3}}},
                 {"a", json::array({{{"y", 1}, {"x", 2}}})}};
  // By bytes, "B" (0x42) comes before "b" (0x62), which comes before é (0xC3). Inside the array
  // the object's keys are sorted too, while the array keeps its order.
  EXPECT_THAT(
      build_log_line("ui", "w", 0, "fail", nested),
      StartsWith(
          "{\"detail\":{\"a\":[{\"x\":2,\"y\":1}],\"z\":{\"B\":3,\"b\":2,\"\xC3\xA9\":1}},"));
}

TEST(BuildLogLine, EscapesAsJsonRequiresAndKeepsUtf8) {
  const std::string line = build_log_line("shell", "q\"b\\n\nt\tc\x01", 5, "fail",
                                          {{"error", "\xE4\xB8\xAD \xF0\x9F\x98\x80"}});
  EXPECT_EQ(line, "{\"detail\":{\"error\":\"\xE4\xB8\xAD \xF0\x9F\x98\x80\"},\"result\":\"fail\","
                  "\"what\":\"q\\\"b\\\\n\\nt\\tc\\u0001\",\"when\":5,\"who\":\"shell\"}");
  // With no raw newline, each record is exactly one line of the file.
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(BuildLogLine, InvalidUtf8IsReplacedNotThrown) {
  std::string line;
  // A lone 0xFF and a truncated two-byte sequence would make a strict serializer throw. Here they
  // become U+FFFD (EF BF BD) and the line is still valid JSON.
  ASSERT_NO_THROW(line = build_log_line("shell", "bad\xFF", 1, "fail", {{"error", "x\xC3"}}));
  EXPECT_TRUE(json::accept(line));
  EXPECT_THAT(line, HasSubstr("bad\xEF\xBF\xBD"));
}

TEST(TakeChars, CountsScalarValuesNotBytes) {
  // The sample is 1+2+3+4+1 = 11 bytes but 5 characters.
  const std::string mixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z"; // a é 中 😀 z
  struct Case {
    std::size_t n;
    std::string want;
  };
  // n=4 ends after the whole four-byte emoji, never inside a sequence. Any n at or beyond 5
  // returns the whole string.
  for (const auto &c : std::vector<Case>{{0, ""},
                                         {1, "a"},
                                         {2, "a\xC3\xA9"},
                                         {4, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
                                         {5, mixed},
                                         {99, mixed}}) {
    EXPECT_EQ(take_chars(mixed, c.n), c.want) << c.n;
  }
}

TEST(BuildUiLine, CutsWhatTo120Characters) {
  // 121 four-byte characters make 484 bytes. The cut keeps 120 characters, which is 480 bytes.
  const std::string astral = "\xF0\x9F\x98\x80";
  std::string what;
  for (int i = 0; i < 121; ++i) {
    what += astral;
  }
  // With a null detail the UI record is still who "ui" and result "fail", with the given time.
  const json record = json::parse(build_ui_line(what, nullptr, 7));
  EXPECT_EQ(record["what"], take_chars(what, 120));
  EXPECT_EQ(utf8_length(record["what"].get<std::string>()), 120u);
  EXPECT_EQ(record["who"], "ui");
  EXPECT_EQ(record["result"], "fail");
  EXPECT_EQ(record["when"], 7);
}

TEST(BuildUiLine, DetailOverFourThousandCharactersBecomesItsCutText) {
  // {"k":"..."} is 8 characters around the value; multi-byte characters count as one each.
  const auto detail_of = [](std::size_t total) {
    std::string value;
    for (std::size_t i = 0; i < total - 8; ++i) {
      value += i % 2 ? "\xC3\xA9" : "x";
    }
    return json{{"k", value}};
  };
  const json exact = detail_of(4000);
  // A compact dump without ASCII escaping counts é as one character. Value length 3992 plus 8
  // gives exactly 4000, which is kept as an object.
  ASSERT_EQ(utf8_length(exact.dump(-1, ' ', false)), 4000u);
  EXPECT_EQ(json::parse(build_ui_line("m", exact, 1))["detail"], exact);

  const json over = detail_of(4001);
  const std::string text = over.dump(-1, ' ', false);
  // At 4001 characters the detail is replaced by a string holding the first 4000 characters of its
  // compact text.
  const json cut = json::parse(build_ui_line("m", over, 1))["detail"];
  ASSERT_TRUE(cut.is_string());
  EXPECT_EQ(cut.get<std::string>(), take_chars(text, 4000));
  // The cut string starts with the object's own opening, so it is the serialized text, not a
  // truncated value.
  EXPECT_THAT(cut.get<std::string>(), StartsWith("{\"k\":\"x"));
}

// ---- Time and rate limit ----

TEST(EpochMs, WholeSecondsAndTruncatedMilliseconds) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  // For example, 1765776000 s plus 999,999,999 ns gives 1765776000999: sub-millisecond parts are
  // dropped.
  EXPECT_EQ(epoch_ms(epoch), 0u);
  EXPECT_EQ(epoch_ms(epoch + duration_cast<system_clock::duration>(seconds(1765776000) +
                                                                   nanoseconds(999'999'999))),
            1765776000999u);
  // Times before the epoch read 0, even half a millisecond before.
  EXPECT_EQ(epoch_ms(epoch - seconds(1)), 0u);
  EXPECT_EQ(epoch_ms(epoch - duration_cast<system_clock::duration>(nanoseconds(500'000))), 0u);
  // now_ms reads the real clock, so only a lower bound is checked.
  EXPECT_GT(now_ms(), 1'600'000'000'000u);
}

TEST(RateLimit, FixedWindowOfThirtyRecords) {
  // The window is 60,000 ms and admits 30 records. window_start and count are readable fields.
  RateLimit limit;
  const std::uint64_t start = 1'000'000;
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(limit.admit(start + i)) << i;
  }
  // Both the 31st record at +100 and a record at +59,999 fall inside the first window.
  EXPECT_FALSE(limit.admit(start + 100)) << "31st record";
  EXPECT_FALSE(limit.admit(start + 59'999));
  // The clock set back: no time has elapsed, the window goes on.
  EXPECT_FALSE(limit.admit(start - 500'000));
  // 60,000 ms after the window began: a new window with a count of one.
  EXPECT_TRUE(limit.admit(start + 60'000));
  // The new window starts at the admitting call's time, and the count restarts at one.
  EXPECT_EQ(limit.window_start, start + 60'000);
  EXPECT_EQ(limit.count, 1u);
  // Twenty-nine more fill the second window to 30. +119,999 is still before that window's end at
  // +120,000.
  for (int i = 1; i < 30; ++i) {
    EXPECT_TRUE(limit.admit(start + 60'001));
  }
  EXPECT_FALSE(limit.admit(start + 119'999));
}

TEST(RateLimit, FirstRecordAlwaysOpensAWindow) {
  RateLimit fresh;
  // A fresh limit admits its first call even at time 0, the value a pre-1970 clock reads.
  EXPECT_TRUE(fresh.admit(1765776000000));
  EXPECT_EQ(fresh.window_start, 1765776000000u);
  RateLimit early; // a clock before 1970 reads 0
  EXPECT_TRUE(early.admit(0));
  EXPECT_EQ(early.count, 1u);
}

// ---- The file ----

TEST(WriteLogFile, RotatesAtTheMarkAndNotBelow) {
  TempDir temp;
  const fs::path file = temp.path() / "logs" / "desktop.log";
  const fs::path older = temp.path() / "logs" / "desktop.log.1";
  ASSERT_TRUE(ensure_dir(file.parent_path()));

  // One byte below the mark, the 8-byte record (7 plus a newline) is appended without rotating.
  std::ofstream(file, std::ios::binary) << std::string(kLogRotateBytes - 1, 'a');
  write_log_file(file, "{\"n\":1}");
  EXPECT_EQ(fs::file_size(file), kLogRotateBytes - 1 + 8);
  EXPECT_FALSE(fs::exists(older));

  // At exactly the mark, the next write first moves the file to .1, replacing "previous", and then
  // starts a fresh file with the record.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(kLogRotateBytes, 'b');
  std::ofstream(older, std::ios::binary) << "previous";
  write_log_file(file, "{\"n\":2}");
  EXPECT_EQ(read_file(file), "{\"n\":2}\n");
  EXPECT_EQ(read_file(older), std::string(kLogRotateBytes, 'b'));
}

TEST(WriteLogFile, RecreatesADeletedLogsFolder) {
  TempDir temp;
  const fs::path file = temp.path() / "logs" / "desktop.log";
  // The parent folder is recreated on each write, so deleting it loses only what was already
  // written.
  write_log_file(file, "one");
  fs::remove_all(file.parent_path());
  write_log_file(file, "two");
  EXPECT_EQ(read_file(file), "two\n");
}

TEST(WriteLogFile, ConcurrentWritersAcrossRotations) {
  if (yut::test::under_wine())
    GTEST_SKIP() << "Wine's appends from several threads can overlap (Windows' own are whole)";
  TempDir temp;
  const fs::path logs = temp.path() / "logs";
  const fs::path file = logs / "desktop.log";
  // Eight threads of 1500 padded records append while rotation happens under them.
  constexpr int kThreads = 8;
  constexpr int kRecords = 1500;
  const std::string padding(180, 'p');
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kRecords; ++i) {
        write_log_file(file, build_log_line("shell", "test.write", i, "ok",
                                            {{"thread", t}, {"i", i}, {"pad", padding}}));
      }
    });
  }
  for (auto &w : writers) {
    w.join();
  }
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(logs)) {
    names.insert(entry.path().filename().string());
  }
  // Only one older copy is kept, and no other files are left in the folder.
  EXPECT_EQ(names, (std::set<std::string>{"desktop.log", "desktop.log.1"}));
  // The older copy is a whole file that crossed the mark, never a nearly empty one.
  EXPECT_GE(fs::file_size(logs / "desktop.log.1"), kLogRotateBytes);
  std::size_t lines = 0;
  for (const auto &name : names) {
    for (const auto &line : read_lines(logs / name)) {
      ++lines;
      json record;
      // Every line parses, so no record was torn or interleaved with another, even across a
      // rotation.
      ASSERT_NO_THROW(record = json::parse(line)) << name << ": " << line;
      EXPECT_EQ(record["what"], "test.write");
      EXPECT_EQ(record["detail"]["pad"], padding);
    }
  }
  EXPECT_GT(lines, 0u);
  // The file ends with a newline: no partial record is left at its end.
  EXPECT_EQ(read_file(file).back(), '\n');
}

// The log path is set once per process, so everything that goes through it is in one test.
TEST(LogWriters, GoToStandardErrorAndTheFileOnceTheLogIsSet) {
  TempDir first;
  TempDir second;
  const fs::path file = first.path() / "logs" / "desktop.log";

  // Everything written to standard error is captured until GetCapturedStderr.
  testing::internal::CaptureStderr();
  log_shell("before.init", "ok", nullptr);
  // The path becomes first/logs/desktop.log. The second call is ignored, and its folder is never
  // created.
  init_log(first.path());
  init_log(second.path()); // changes nothing
  ASSERT_NE(log_path(), nullptr);
  EXPECT_EQ(*log_path(), file);

  log_shell("app.quit", "ok", {{"from", "tray"}});
  // The quiet variant reaches standard error but not the file.
  log_shell_quiet("yut.call", "ok", {{"code", 0}});
  log_fail("watch.start", "no inotify");
  log_fail_msg("window.popover", "popover window is gone");
  log_fail_error("watch.event", std::make_error_code(std::errc::permission_denied));
  // A successful Result writes nothing anywhere. Only the failing one is logged.
  log_err("window.main.hide", Result<void>{});
  log_err("window.main.hide", Result<void>{fail("hide failed")});
  // Thirty-one UI records against the limit of 30. The 31st is dropped from both the file and
  // standard error.
  for (int i = 0; i < 31; ++i) {
    log_ui("ui message " + std::to_string(i), {{"i", i}});
  }
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(fs::exists(second.path() / "logs"));
  const auto lines = read_lines(file);
  // Five shell records (app.quit and four failures) followed by the 30 admitted UI records.
  ASSERT_EQ(lines.size(), 5u + 30u);
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < 5; ++i) {
    const json record = json::parse(lines[i]);
    EXPECT_EQ(record["who"], "shell");
    if (record["result"] == "fail") {
      errors.push_back(record["what"].get<std::string>() + "=" +
                       record["detail"]["error"].get<std::string>());
    }
  }
  EXPECT_EQ(json::parse(lines[0])["detail"], json({{"from", "tray"}}));
  // For an error code, the system message is followed by its number, here 13 for permission
  // denied.
  EXPECT_EQ(errors, (std::vector<std::string>{"watch.start=no inotify",
                                              "window.popover=popover window is gone",
                                              "watch.event=Permission denied (os error 13)",
                                              "window.main.hide=hide failed"}));
  for (std::size_t i = 5; i < lines.size(); ++i) {
    const json record = json::parse(lines[i]);
    EXPECT_EQ(record["who"], "ui");
    EXPECT_EQ(record["result"], "fail");
    EXPECT_EQ(record["detail"]["i"], i - 5);
  }

  // Standard error has every record, the quiet one and the one before the path was set included.
  EXPECT_THAT(err, HasSubstr("\"what\":\"before.init\""));
  EXPECT_THAT(err, HasSubstr("\"what\":\"yut.call\""));
  EXPECT_THAT(err, HasSubstr("\"what\":\"ui message 29\""));
  EXPECT_THAT(err, testing::Not(HasSubstr("ui message 30")));
  // That is 2 records on standard error only (before.init and yut.call) plus the 5 shell and 30 UI
  // records.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2 + 5 + 30);
}

} // namespace
} // namespace yut
