/*
 * Tests run_process, which starts a program with arguments, environment pairs and optional
 * standard input, hands each standard output line to a sink as it arrives, and returns the exit
 * code with the whole stdout and stderr texts, or a RunError whose kind tells failure, timeout,
 * stall or no thread. CallTimeouts holds a deadline for the whole run and an optional stall limit
 * on waiting for output. The children are helper programs from test::helper_program; after a limit
 * ends a run, process_gone and run_workers_back check that the child and the workers are gone.
 * merge_environment, strip_line_end and run_process_probe are also tested on their own.
 */
#include "pool.h"
#include "runner.h"
#include "support/run_workers.h"
#include "support/test_os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using yut::CallTimeouts;
using yut::RunError;
using Kind = yut::RunError::Kind;

// Every invalid or cut UTF-8 sequence is expected to decode to this one replacement character.
const std::string R = "\xEF\xBF\xBD"; // U+FFFD

using yut::test::helper_program;
using yut::test::process_gone;
using yut::test::run_workers_back;
using yut::test::thread_count;

// Records every line the runner hands on; optionally lingers on one of them.
struct Lines {
  // The sink appends here as the runner calls it; tests read seen only after run_process has
  // returned.
  std::vector<std::string> seen;
  std::string linger_on;
  std::chrono::milliseconds linger{0};

  // The sink captures this, so the Lines object must outlive the run it is given to.
  yut::LineSink sink() {
    return [this](std::string_view line) {
      seen.emplace_back(line);
      // Lingering makes the sink slow on one chosen line, so a test can let a limit expire while
      // the sink is still busy.
      if (!linger_on.empty() && line == linger_on)
        std::this_thread::sleep_for(linger);
    };
  }
};

// When no Lines is given, a local one takes the lines, so every run has a sink; the default limits
// are a 10 s deadline and no stall limit.
yut::RunResult run(const std::string &name, const std::vector<std::string> &args,
                   CallTimeouts limits = {10s, std::nullopt}, Lines *lines = nullptr,
                   const std::optional<std::string> &input = std::nullopt,
                   const yut::EnvPairs &env = {}) {
  Lines ignored;
  return yut::run_process(helper_program(name), args, env, input, limits,
                          (lines != nullptr ? lines : &ignored)->sink());
}

// A grandchild is ended by the process-group kill on POSIX and by "taskkill /T" on Windows. Wine's
// taskkill has no /T, so there the tree's end cannot be seen (the call itself is checked in the
// Windows suite); the grandchild is cleared away instead.
void expect_grandchild_gone(const std::string &pid) {
  if (yut::test::under_wine()) {
    yut::test::end_process(pid);
    return;
  }
  EXPECT_TRUE(process_gone(pid)) << "grandchild " << pid;
}

// Wine gives a child started without a console window a console host that holds the child's
// standard streams until that console ends, so there a child (or grandchild) that closes its
// output early is not seen to close it.
bool output_closing_hidden() { return yut::test::under_wine(); }

// Inherited entries whose name, the text before the first '=', matches a pair's name in any case
// are dropped, and the pairs are appended in order; "A=B=C" has the name "A", so the pair A=2
// removes it while "AB=1" stays, and of X=1 and x=2 only x=2 is kept.
TEST(MergeEnvironment, PairsReplaceInheritedNamesIgnoringCase) {
  struct Case {
    const char *name;
    std::vector<std::string> inherited;
    yut::EnvPairs pairs;
    std::vector<std::string> block;
  };
  const Case cases[] = {
      {"no pairs keep everything", {"A=1", "B=2"}, {}, {"A=1", "B=2"}},
      {"added at the end", {"A=1"}, {{"YUT_LANG", "en"}}, {"A=1", "YUT_LANG=en"}},
      {"replaces any case",
       {"yut_lang=zh", "A=1", "Yut_Lang=x"},
       {{"YUT_LANG", "en"}},
       {"A=1", "YUT_LANG=en"}},
      {"name is up to the first equals", {"A=B=C", "AB=1"}, {{"A", "2"}}, {"AB=1", "A=2"}},
      {"later pair wins", {}, {{"X", "1"}, {"x", "2"}}, {"x=2"}},
      {"empty value", {"X=1"}, {{"X", ""}}, {"X="}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(yut::merge_environment(c.inherited, c.pairs), c.block) << c.name;
}

// Any mix of trailing CR and LF is removed, so "a\n\r" gives "a", but a CR inside the line stays,
// so "a\rb\n" gives "a\rb".
TEST(StripLineEnd, RemovesEveryTrailingCrAndLf) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\n", "a"}, {"a\r\n", "a"},     {"a\r\r\n", "a"}, {"a\n\r", "a"}, {"\n", ""},
      {"", ""},     {"a\rb\n", "a\rb"}, {"a", "a"},       {"\r\r", ""},
  };
  for (const auto &[line, stripped] : cases)
    EXPECT_EQ(yut::strip_line_end(line), stripped) << line;
}

// The write_bytes helper gets its stdout and stderr bytes as hex. The sink's lines lose their line
// ends while stdout_text keeps them, invalid bytes become the replacement character in both, and
// stderr is never handed to the sink.
TEST(RunProcess, SplitsAndDecodesOutput) {
  struct Case {
    const char *name;
    std::string out_hex;
    std::string err_hex;
    std::vector<std::string> lines;
    std::string stdout_text;
    std::string stderr_text;
  };
  const Case cases[] = {
      {"crlf then no final lf", "610d0a62", "", {"a", "b"}, "a\r\nb", ""},
      {"lone lf is an empty line", "0a", "", {""}, "\n", ""},
      {"cr cr lf all stripped", "610d0d0a", "", {"a"}, "a\r\r\n", ""},
      {"nothing at all", "", "", {}, "", ""},
      {"invalid utf-8 in both", "61ff0a", "e4b8", {"a" + R}, "a" + R + "\n", R},
      {"stderr kept whole", "", "6f6f70730a", {}, "", "oops\n"},
  };
  for (const auto &c : cases) {
    Lines lines;
    // These runs also have a 5 s stall limit.
    const auto result = run("write_bytes", {c.out_hex, c.err_hex}, {10s, 5s}, &lines);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().text;
    EXPECT_EQ(lines.seen, c.lines) << c.name;
    EXPECT_EQ(result->stdout_text, c.stdout_text) << c.name;
    EXPECT_EQ(result->stderr_text, c.stderr_text) << c.name;
    EXPECT_EQ(result->code, 0) << c.name;
  }
}

// Output is read 8,192 bytes at a time and gathered into blocks; neither cut may split a line or
// a character, and a bad byte on a cut is still replaced once.
TEST(RunProcess, CutsBetweenReadsAndBlocksKeepLinesAndCharactersWhole) {
  const std::string cjk = "\xe4\xbd\xa0";
  std::string input;
  std::vector<std::string> expected;
  std::string expected_text;
  auto add = [&](std::string line, const std::string &decoded) {
    input += line + "\n";
    expected.push_back(decoded);
    expected_text += decoded + "\n";
  };
  // 8,191 bytes before a three-byte character put that character across the end of the first
  // 8,192-byte read.
  add(std::string(8191, 'a') + cjk, std::string(8191, 'a') + cjk); // a character on a read's cut
  // Only two bytes of the character come before the line end, so the cut sequence decodes to one
  // replacement character.
  add(std::string(8190, 'b') + "\xe4\xbd", std::string(8190, 'b') + R); // cut short on a cut
  for (int i = 0; i < 2000; ++i) {                                      // past many blocks
    add(std::to_string(i) + std::string(70, 'c') + cjk,
        std::to_string(i) + std::string(70, 'c') + cjk);
  }
  // A single line of 200,000 bytes is far longer than a block and must reach the sink whole.
  add(std::string(200'000, 'd'), std::string(200'000, 'd')); // one line longer than a block
  // A last line with no newline still reaches the sink and the text.
  input += "end";
  expected.push_back("end");
  expected_text += "end";

  Lines lines;
  const auto result = run("echo_stdin", {}, {30s, std::nullopt}, &lines, input);
  ASSERT_TRUE(result.has_value()) << result.error().text;
  EXPECT_EQ(lines.seen, expected);
  // joined() puts the gathered blocks of stdout_text into one string for the comparison.
  EXPECT_EQ(result->stdout_text.joined(), expected_text);
}

TEST(RunProcess, ReportsExitCodes) {
  // 255 is included, the largest value tested.
  for (const int code : {0, 3, 255}) {
    const auto result = run("exit_code", {std::to_string(code)});
    ASSERT_TRUE(result.has_value()) << code;
    EXPECT_EQ(result->code, code);
  }
}

TEST(RunProcess, PassesArgumentsUnchanged) {
  // On Windows each argument crosses one command line that the child's C runtime splits again.
  const std::vector<std::string> args = {
      "a b",
      "",
      "\"quoted\"",
      "say \"hi\" now",
      "back\\slash",
      "trailing\\",
      "two trailing\\\\",
      "\\\"",
      "\\\\\\\"x",
      "tab\there",
      "中文 参数",
      "emoji \U0001F600",
      "-x",
      "\"",
      " ",
      "a\\\\b c",
      "%PATH%",
      "^&|<>",
  };
  // print_args writes each argument on its own line, so the sink's lines must equal the arguments
  // exactly, including the empty one and those holding only a quote or a space.
  Lines lines;
  const auto result = run("print_args", args, {10s, std::nullopt}, &lines);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(lines.seen, args);
}

TEST(RunProcess, MissingProgramGivesTheSystemError) {
  const auto program = std::filesystem::temp_directory_path() / "no-such-program-here";
  // Comparing thread counts before and after shows that a failed start leaves no worker behind.
  const int threads_before = thread_count();
  const auto result =
      yut::run_process(program, {}, {}, std::nullopt, {10s, std::nullopt}, [](auto) {});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::Failed);
  EXPECT_TRUE(result.error().text.ends_with("(os error 2)")) << result.error().text;
  EXPECT_GT(result.error().text.size(), 14u) << "the system's message comes first";
  EXPECT_EQ(thread_count(), threads_before);
}

// A NUL byte, in an argument or in an environment value, cannot reach the child intact, so the run
// is refused with the system's invalid-argument code taken from test::invalid_argument_code.
TEST(RunProcess, RefusesTextsThatCannotReachTheChildWhole) {
  for (const auto &[args, env] : std::vector<std::pair<std::vector<std::string>, yut::EnvPairs>>{
           {{std::string("a\0b", 3)}, {}}, {{}, {{"X", std::string("1\0", 2)}}}}) {
    const auto result = run("print_args", args, {10s, std::nullopt}, nullptr, std::nullopt, env);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, Kind::Failed);
    const std::string code =
        "(os error " + std::to_string(yut::test::invalid_argument_code()) + ")";
    EXPECT_TRUE(result.error().text.ends_with(code)) << result.error().text;
  }
}

TEST(RunProcess, EnvironmentPairsReplaceInheritedOnesIgnoringCase) {
  // The inherited variable has a lower-case name; the upper-case pair replaces it, while a run
  // without pairs shows the child the inherited entry with its own case.
  yut::test::set_env("yut_proc_test", "old");
  Lines replaced;
  ASSERT_TRUE(run("print_env", {"YUT_PROC_TEST"}, {10s, std::nullopt}, &replaced, std::nullopt,
                  {{"YUT_PROC_TEST", "new"}})
                  .has_value());
  EXPECT_EQ(replaced.seen, std::vector<std::string>{"YUT_PROC_TEST=new"});
  Lines inherited;
  ASSERT_TRUE(run("print_env", {"YUT_PROC_TEST"}, {10s, std::nullopt}, &inherited).has_value());
  EXPECT_EQ(inherited.seen, std::vector<std::string>{"yut_proc_test=old"});
  yut::test::unset_env("yut_proc_test");
}

// With no input the child's stdin is not a pipe; an empty input still gives a pipe, which
// stdin_kind reports as "pipe".
TEST(RunProcess, InputAbsentEmptyOrGiven) {
  Lines absent;
  ASSERT_TRUE(run("stdin_kind", {}, {10s, std::nullopt}, &absent).has_value());
  EXPECT_EQ(absent.seen, std::vector<std::string>{"null"});
  Lines empty_kind;
  ASSERT_TRUE(run("stdin_kind", {}, {10s, std::nullopt}, &empty_kind, "").has_value());
  EXPECT_EQ(empty_kind.seen, std::vector<std::string>{"pipe"});

  const auto empty = run("echo_stdin", {}, {10s, 5s}, nullptr, "");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->stdout_text, "");
  // Far more than a pipe holds, in both directions at once.
  std::string big;
  for (int i = 0; big.size() < 3'000'000; ++i)
    big += "line " + std::to_string(i) + "\n";
  Lines echoed;
  const auto result = run("echo_stdin", {}, {60s, 30s}, &echoed, big);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->stdout_text, big);
  // The sink gets one line for each newline in the input.
  EXPECT_EQ(echoed.seen.size(), static_cast<std::size_t>(std::count(big.begin(), big.end(), '\n')));
}

TEST(RunProcess, InputTheChildNeverReadsIsDroppedQuietly) {
  // The child exits without reading: the writer meets a closed pipe, which must not raise
  // SIGPIPE in this process nor keep the run waiting.
  const auto result =
      run("exit_code", {"4"}, {10s, std::nullopt}, nullptr, std::string(4'000'000, 'x'));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, 4);
}

TEST(RunProcess, CollectsLongLinesAndManyLinesWhole) {
  Lines huge;
  // The child writes 10,000,000 bytes in one line: 9,999,999 'x' bytes and a newline, so the sink
  // gets a single line without its end.
  const auto one = run("print_lines", {"1", "10000000"}, {60s, 30s}, &huge);
  ASSERT_TRUE(one.has_value());
  ASSERT_EQ(huge.seen.size(), 1u);
  EXPECT_EQ(huge.seen[0], std::string(9'999'999, 'x'));
  EXPECT_EQ(one->stdout_text.size(), 10'000'000u);

  Lines many;
  // 50,000 lines of 80 bytes make 4,000,000 bytes, and "both" sends that amount to stdout and to
  // stderr.
  const auto both = run("print_lines", {"50000", "80", "both"}, {60s, 30s}, &many);
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(many.seen.size(), 50'000u);
  EXPECT_EQ(both->stdout_text.size(), 4'000'000u);
  EXPECT_EQ(both->stderr_text.size(), 4'000'000u);
}

TEST(RunProcess, StallEndsTheChild) {
  Lines lines;
  // The helper prints one line, the child's process id, and then nothing; the 1 s stall limit ends
  // it long before the 30 s deadline, and the error is Stalled with an empty text.
  const auto result = run("silent_after_line", {}, {30s, 1s}, &lines);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), (RunError{Kind::Stalled, ""}));
  ASSERT_EQ(lines.seen.size(), 1u);
  EXPECT_TRUE(process_gone(lines.seen[0]));
  EXPECT_TRUE(run_workers_back());
}

TEST(RunProcess, WithoutStallLimitTheDeadlineEndsTheRun) {
  struct Case {
    const char *name;
    std::string helper;
    std::optional<std::chrono::milliseconds> stall;
  };
  // Each case has to end on the 1.5 s deadline: there is no stall limit, or the stall limit is
  // longer than the time left, or the child has closed its output and keeps running, so no stall
  // is measured.
  const Case cases[] = {
      {"silent, no stall limit", "silent_after_line", std::nullopt},
      {"stall limit longer than what is left", "silent_after_line", 20s},
      {"output closed, child still running", "close_output", 1s},
  };
  for (const auto &c : cases) {
    // The close_output case is skipped where a child's closing of its output cannot be seen.
    if (c.helper == "close_output" && output_closing_hidden())
      continue;
    Lines lines;
    const auto args =
        c.helper == "close_output" ? std::vector<std::string>{"60000"} : std::vector<std::string>{};
    const auto result = run(c.helper, args, {1500ms, c.stall}, &lines);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().kind, Kind::Timeout) << c.name;
    ASSERT_EQ(lines.seen.size(), 1u) << c.name;
    EXPECT_TRUE(process_gone(lines.seen[0])) << c.name;
    EXPECT_TRUE(run_workers_back()) << c.name;
  }
}

TEST(RunProcess, GrandchildHoldingStdoutIsEndedWithTheTree) {
  // The helper leaves a grandchild holding stdout open and prints its process id; with a stall
  // limit the run ends as Stalled, otherwise on the deadline, and either way the grandchild must
  // be ended with the tree.
  for (const bool with_stall : {true, false}) {
    Lines lines;
    const auto limits = with_stall ? CallTimeouts{30s, 1s} : CallTimeouts{1500ms, std::nullopt};
    const auto result = run("hold_output", {"stdout"}, limits, &lines);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, with_stall ? Kind::Stalled : Kind::Timeout);
    ASSERT_EQ(lines.seen.size(), 1u);
    expect_grandchild_gone(lines.seen[0]);
  }
}

TEST(RunProcess, GrandchildHoldingStderrCannotKeepAFinishedRunPastItsDeadline) {
  if (output_closing_hidden())
    GTEST_SKIP() << "Wine's console host keeps the output open";
  Lines lines;
  // The child exits with 0 while a grandchild still holds stderr open; the run must still succeed
  // within the 2 s deadline, and the grandchild must be ended.
  const auto result = run("hold_output", {"stderr"}, {2s, std::nullopt}, &lines);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, 0);
  ASSERT_EQ(lines.seen.size(), 1u);
  expect_grandchild_gone(lines.seen[0]);
  EXPECT_TRUE(run_workers_back());
}

TEST(RunProcess, QueuedLinesReachTheSinkAfterALimit) {
  // The sink lingers past the limit on the first line; the two already queued still come.
  for (const auto &limits : {CallTimeouts{1s, std::nullopt}, CallTimeouts{30s, 1s}}) {
    Lines lines;
    lines.linger_on = "a";
    lines.linger = 1500ms;
    const auto result = run("silent_after_line", {"a", "b", "c"}, limits, &lines);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, limits.stall ? Kind::Stalled : Kind::Timeout);
    EXPECT_EQ(lines.seen, (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(RunProcess, ExitedChildSucceedsEvenWhenTheSinkOutlastsTheDeadline) {
  Lines lines;
  lines.linger_on = "1";
  lines.linger = 1500ms;
  // The child exits before the 1 s deadline, but the sink lingers 1.5 s on the first line; the run
  // still succeeds because the child had already exited.
  const auto result = run("print_args", {"1", "2"}, {1s, std::nullopt}, &lines);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->stdout_text, "1\n2\n");
  EXPECT_EQ(result->code, 0);
}

TEST(RunProcess, WaitsForAChildThatClosedItsOutputEarly) {
  if (output_closing_hidden())
    GTEST_SKIP() << "Wine's console host keeps the output open";
  // The exit wait outlasts the stall limit, which measures only the wait for output.
  const auto result = run("close_output", {"3000"}, {30s, 2s});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, 0);
}

TEST(RunProcess, ProbeHasNoStallLimit) {
  Lines lines;
  // The probe takes one duration in place of CallTimeouts, so a silent child ends by Timeout after
  // 400 ms, never as Stalled.
  const auto result = yut::run_process_probe(helper_program("silent_after_line"), {"v"}, {},
                                             std::nullopt, 400ms, lines.sink());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::Timeout);
}

TEST(RunProcess, RunsOverlapIndependently) {
  std::vector<std::thread> runners;
  // Six runs on six threads each write only their own slot, and each child's output must be its
  // own index.
  std::vector<yut::RunResult> results(6);
  for (std::size_t i = 0; i < results.size(); ++i)
    runners.emplace_back([&, i] {
      results[i] = yut::run_process(helper_program("print_args"), {std::to_string(i)}, {},
                                    std::nullopt, {30s, 10s}, [](auto) {});
    });
  for (auto &runner : runners)
    runner.join();
  for (std::size_t i = 0; i < results.size(); ++i) {
    ASSERT_TRUE(results[i].has_value()) << i;
    EXPECT_EQ(results[i]->stdout_text, std::to_string(i) + "\n");
  }
}

TEST(RunProcess, ThrowingSinkStillEndsTheChild) {
  std::string pid;
  // The sink records the first line, the child's process id, and then throws; the exception leaves
  // run_process, and the child must still be ended.
  EXPECT_THROW(yut::run_process(helper_program("silent_after_line"), {}, {}, std::nullopt,
                                {30s, 10s},
                                [&](std::string_view line) {
                                  pid = line;
                                  throw std::runtime_error("sink failed");
                                }),
               std::runtime_error);
  ASSERT_FALSE(pid.empty());
  EXPECT_TRUE(process_gone(pid));
}

// A system out of threads at the n-th worker a run asks for (counted from 1): the run fails as
// the system's doing, not the program's, and leaves no worker behind.
TEST(RunProcess, AWorkerThatCannotStartFailsTheRunAsNoThread) {
  struct Case {
    const char *name;
    std::optional<std::string> input;
    int refused; // the writer (with input), the collector, then the reader
  };
  // Workers start in this order: the stdin writer when there is input, then the stderr collector,
  // then the stdout reader; so the reader is the second start without input and the third with it.
  const Case cases[] = {
      {"the stdin writer", "text", 1},
      {"the stderr collector", std::nullopt, 1},
      {"the stdout reader", std::nullopt, 2},
      {"the stdout reader after the writer", "text", 3},
  };
  for (const auto &c : cases) {
    int starts = 0;
    // The hook is called at each worker start, and returning a failure on the refused-th call
    // stands in for a system out of threads.
    yut::set_worker_start_fault([&]() -> yut::Result<void> {
      if (++starts == c.refused)
        return yut::fail("Resource temporarily unavailable (os error 11)");
      return {};
    });
    const auto result = run("silent_after_line", {}, {30s, 10s}, nullptr, c.input);
    // The hook is cleared before any assertion, so a failing case cannot leave it in place for
    // later runs.
    yut::set_worker_start_fault({});
    ASSERT_FALSE(result.has_value()) << c.name;
    // The error text puts "failed to spawn thread: " before the system's message, with the kind
    // NoThread.
    EXPECT_EQ(result.error(),
              (RunError{Kind::NoThread,
                        "failed to spawn thread: Resource temporarily unavailable (os error 11)"}))
        << c.name;
    EXPECT_TRUE(run_workers_back()) << c.name;
  }
}

} // namespace
