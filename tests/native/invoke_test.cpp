/*
 * Tests the layer that turns a window's JSON request into a guarded run of the yut program and
 * back into reply text. The pure steps are checked first: the argument readers and their refusals,
 * the choice of overall and stall limits, and the JSON of errors, outputs and log records. The
 * GuardedRun fixture then drives the full path: read_call_request or read_stream_request, then
 * guarded_run, then reply_text. It uses a FakeHost and the invoke_yut helper as the child, in a
 * fresh temporary data folder. Process environment variables and the worker start fault hook are
 * global, so the tests that change them reset them before asserting.
 */
#include "internal/invoke_steps.h"
#include "invoke.h"
#include "support/test_os.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pool.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Args = std::vector<std::string>;
using namespace std::chrono_literals;

// ---- Reading the arguments and choosing the limits ----

TEST(ReadCallArgs, ReadsEveryKeyAndIgnoresOthers) {
  // The request also carries an "id", which the one-shot reader drops without complaint, and an
  // empty stdin string stays a present empty string rather than becoming absent.
  const auto read = read_call_args(json::parse(
      R"({"args":["desktop","overview"],"stdin":"","lang":"zh","timeoutMs":1500,"id":"s1"})"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, (CallArgs{{"desktop", "overview"}, std::string(), "zh", 1500}));

  // An explicit null for stdin or lang reads as absent, the same as a missing timeoutMs.
  const auto bare = read_call_args(json::parse(R"({"args":[],"stdin":null,"lang":null})"));
  ASSERT_TRUE(bare) << bare.error();
  EXPECT_EQ(*bare, (CallArgs{{}, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(ReadCallArgs, RefusesTheFirstBadKeyByName) {
  // Each case pairs an input with its exact refusal. `args` is checked before `timeoutMs`, and
  // `lang` is checked before `timeoutMs`. A JSON null document counts as a missing `args`.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({})", "invalid args `args` for command `yut`: missing required key"},
      {R"(null)", "invalid args `args` for command `yut`: missing required key"},
      {R"({"args":null})", "invalid args `args` for command `yut`: expected an array of strings"},
      {R"({"args":"desktop"})",
       "invalid args `args` for command `yut`: expected an array of strings"},
      {R"({"args":["desktop",1]})",
       "invalid args `args` for command `yut`: expected an array of strings"},
      {R"({"timeoutMs":-1})", "invalid args `args` for command `yut`: missing required key"},
      {R"({"args":[],"stdin":5})",
       "invalid args `stdin` for command `yut`: expected a string or null"},
      {R"({"args":[],"lang":["en"],"timeoutMs":-1})",
       "invalid args `lang` for command `yut`: expected a string or null"},
  };
  // ASSERT_FALSE stops the loop at the first case that is wrongly accepted, and the streamed input
  // names it.
  for (const auto &[arguments, refusal] : cases) {
    const auto read = read_call_args(json::parse(arguments));
    ASSERT_FALSE(read) << arguments;
    EXPECT_EQ(read.error(), refusal) << arguments;
  }
}

TEST(ReadCallArgs, TimeoutMustBeAWholeNumberFromZero) {
  // The only other key is an empty args array, so any refusal can only come from timeoutMs.
  const auto timeout_of = [](const std::string &value) {
    return read_call_args(json::parse(R"({"args":[],"timeoutMs":)" + value + "}"));
  };
  // The whole uint64 range is accepted, up to its maximum. A double with no fractional part reads
  // as that integer, and null means no timeout given.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> accepted = {
      {"0", 0},
      {"1500", 1500},
      {"18446744073709551615", 18446744073709551615ULL},
      {"2000.0", 2000}, // a whole number carried as a double
      {"null", std::nullopt},
  };
  for (const auto &[value, expected] : accepted) {
    const auto read = timeout_of(value);
    ASSERT_TRUE(read) << value << ": " << read.error();
    EXPECT_EQ(read->timeout_ms, expected) << value;
  }
  // Refused: negatives, fractions, a quoted number, a boolean, and 1e30, which lies beyond the
  // uint64 range. All share one message naming timeoutMs.
  for (const std::string value : {"-1", "1.5", "\"60\"", "true", "1e30", "-0.5"}) {
    const auto read = timeout_of(value);
    ASSERT_FALSE(read) << value;
    EXPECT_EQ(
        read.error(),
        "invalid args `timeoutMs` for command `yut`: expected a non-negative integer or null");
  }
}

TEST(ReadStreamArgs, NeedsAStringId) {
  // A timeoutMs of -1 passes here because the stream reader does not read a timeout at all. The
  // third StreamArgs field is the absent lang.
  const auto read =
      read_stream_args(json::parse(R"({"args":["login"],"stdin":"k","id":"s-7","timeoutMs":-1})"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, (StreamArgs{{"login"}, "k", std::nullopt, "s-7"}));

  // The stream reader names its command `yut_stream` in refusals, and a null or numeric id is
  // refused as not a string.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"args":[]})", "invalid args `id` for command `yut_stream`: missing required key"},
      {R"({"args":[],"id":null})", "invalid args `id` for command `yut_stream`: expected a string"},
      {R"({"args":[],"id":3})", "invalid args `id` for command `yut_stream`: expected a string"},
      {R"({"id":"s"})", "invalid args `args` for command `yut_stream`: missing required key"},
  };
  for (const auto &[arguments, refusal] : cases) {
    // error() is taken without asserting failure first, so every case here must be refused.
    EXPECT_EQ(read_stream_args(json::parse(arguments)).error(), refusal) << arguments;
  }
}

TEST(Limits, OneShotClampsToOneThroughThreeHundredSeconds) {
  // No timeout means 60s. Anything under 1000ms is raised to 1s and anything over 300000ms is
  // lowered to 300s, while 1500 stays exactly 1500ms. A one-shot run never gets a stall limit.
  const std::vector<std::pair<std::optional<std::uint64_t>, std::chrono::milliseconds>> cases = {
      {std::nullopt, 60s}, {0, 1s},        {1, 1s},        {999, 1s},          {1000, 1s},
      {1500, 1500ms},      {300000, 300s}, {300001, 300s}, {UINT64_MAX, 300s},
  };
  for (const auto &[timeout, total] : cases) {
    const CallTimeouts limits = call_limits(timeout);
    EXPECT_EQ(limits.total, total) << timeout.value_or(0);
    EXPECT_EQ(limits.stall, std::nullopt);
  }
}

TEST(Limits, InstallAndPrepareStreamsGetSixHoursAndAStallLimit) {
  // Only "install" or "prepare" as the exact lowercase second word after "desktop" gets 21600s
  // (six hours) overall with a 600s stall limit. Every other case, including "Install",
  // "uninstall" and no arguments at all, gets 900s and no stall limit.
  const std::vector<std::pair<Args, CallTimeouts>> cases = {
      {{"desktop", "install", "x"}, {21600s, 600s}},
      {{"desktop", "prepare"}, {21600s, 600s}},
      {{"desktop", "uninstall", "x"}, {900s, std::nullopt}},
      {{"desktop", "Install"}, {900s, std::nullopt}},
      {{"login", "--json"}, {900s, std::nullopt}},
      {{"desktop"}, {900s, std::nullopt}},
      {{}, {900s, std::nullopt}},
  };
  for (const auto &[args, expected] : cases) {
    const CallTimeouts limits = stream_limits(args);
    EXPECT_EQ(limits.total, expected.total) << testing::PrintToString(args);
    EXPECT_EQ(limits.stall, expected.stall) << testing::PrintToString(args);
  }
}

// ---- Replies, failures and records ----

TEST(CallErrorJson, KindFirstThenItsOneField) {
  const std::vector<std::pair<CallError, std::string>> cases = {
      {CallError::rejected("no command"), R"({"kind":"rejected","detail":"no command"})"},
      {CallError::unavailable("gone"), R"({"kind":"unavailable","detail":"gone"})"},
      {CallError::spawn("No such file or directory (os error 2)"),
       R"j({"kind":"spawn","detail":"No such file or directory (os error 2)"})j"},
      {CallError::timeout(60s), R"({"kind":"timeout","seconds":60})"},
      {CallError::timeout(1500ms), R"({"kind":"timeout","seconds":1})"},
      {CallError::stalled(600s), R"({"kind":"stalled","seconds":600})"},
      {CallError::stalled(999ms), R"({"kind":"stalled","seconds":0})"},
      {CallError::rejected("language not allowed: \"\x01"),
       R"({"kind":"rejected","detail":"language not allowed: \"\u0001"})"},
  };
  for (const auto &[error, text] : cases) {
    // error_text writes "kind" first, then the one field that kind carries.
    EXPECT_EQ(error_text(error), text);
  }
}

TEST(CallOutputJson, CodeStdoutStderrInOrder) {
  // A run with no exit code gives "code":null, and a negative code is written as it is.
  EXPECT_EQ(call_output_json({0, "a\n", "w"}).dump(), R"({"code":0,"stdout":"a\n","stderr":"w"})");
  EXPECT_EQ(call_output_json({std::nullopt, "", ""}).dump(),
            R"({"code":null,"stdout":"","stderr":""})");
  EXPECT_EQ(call_output_json({-1, "", ""}).dump(), R"({"code":-1,"stdout":"","stderr":""})");
}

// The reply is written from the output's pieces; it must read exactly as the JSON value's text.
TEST(ReplyText, ReadsAsTheOutputsJsonWhereverThePiecesAreCut) {
  // Holds all 128 ASCII bytes, then a three-byte CJK character, a four-byte emoji and a newline.
  std::string every_byte; // every control character, quote, backslash, DEL and some CJK
  for (int c = 0; c < 0x80; ++c) {
    every_byte += static_cast<char>(c);
  }
  every_byte += "\xe4\xbd\xa0\xf0\x9f\x98\x80\n";
  // Cut 0 leaves the first piece empty and cut 1 splits after NUL. Cuts 34 and 92 fall just before
  // the quote and the backslash, so each escaped character starts a new piece.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{34}, std::size_t{92}}) {
    // TextPieces keeps stdout as separate strings; joined() concatenates them into one.
    const TextPieces pieces({every_byte.substr(0, cut), every_byte.substr(cut), "tail\n"});
    const CallOutput output{7, pieces, "e\"\\\x01"};
    const CallOutput joined{7, pieces.joined(), "e\"\\\x01"};
    // reply_text, writing from the pieces, must produce the same bytes as dumping the joined
    // output, including the escaped quote, backslash and control byte in stderr.
    EXPECT_EQ(reply_text(output).value(), call_output_json(joined).dump()) << cut;
    // CallOutput equality looks at the text, not where the pieces were cut.
    EXPECT_EQ(output, joined);
  }
  EXPECT_EQ(reply_text(CallOutput{std::nullopt, "", ""}).value(),
            R"({"code":null,"stdout":"","stderr":""})");
}

TEST(CallOutputOf, KeepsTheLastTwoThousandCharactersOfStderr) {
  // The limit counts UTF-8 characters, not bytes.
  const std::string cjk = "\xe4\xbd\xa0"; // one character, three bytes
  std::string wide;
  for (int i = 0; i < 2000; ++i) {
    wide += cjk;
  }
  struct Case {
    std::string err;
    std::string kept;
  };
  // With 2500 bytes, the last 2000 'b's are kept. Exactly 2000 characters are kept whole, even at
  // 6000 bytes of CJK. One extra leading 'a' is dropped, and empty stays empty.
  const std::vector<Case> cases = {
      {std::string(500, 'a') + std::string(2000, 'b'), std::string(2000, 'b')},
      {std::string(2000, 'b'), std::string(2000, 'b')},
      {wide, wide},
      {"a" + wide, wide},
      {"", ""},
  };
  for (const auto &c : cases) {
    // The argument order is stdout, stderr, exit code, and stdout is passed through untrimmed.
    const CallOutput out = call_output({"x\n", c.err, 3});
    EXPECT_EQ(out.stderr_text, c.kept) << c.err.size();
    EXPECT_EQ(out.stdout_text, "x\n");
    EXPECT_EQ(out.code, 3);
  }
}

TEST(CallFailure, MapsRunnerFailuresWithTheRequestsLimits) {
  // install gives {21600s, 600s}; one_shot gives 1500ms overall and no stall limit.
  const CallTimeouts install = stream_limits(Args{"desktop", "install"});
  const CallTimeouts one_shot = call_limits(1500);
  // A stall reports the stall limit and a timeout reports the overall limit.
  EXPECT_EQ(call_failure({RunError::Kind::Stalled, ""}, install), CallError::stalled(600s));
  EXPECT_EQ(call_failure({RunError::Kind::Timeout, ""}, install), CallError::timeout(21600s));
  // The overall limit is 1500ms, yet the result equals timeout(1s).
  EXPECT_EQ(call_failure({RunError::Kind::Timeout, ""}, one_shot), CallError::timeout(1s));
  // Without a stall limit the overall one is reported.
  EXPECT_EQ(call_failure({RunError::Kind::Stalled, ""}, one_shot), CallError::stalled(1s));
  // Both a start failure and a missing thread become a spawn error, with the runner's message
  // carried verbatim.
  EXPECT_EQ(call_failure({RunError::Kind::Failed, "boom (os error 2)"}, one_shot),
            CallError::spawn("boom (os error 2)"));
  EXPECT_EQ(call_failure({RunError::Kind::NoThread, "failed to spawn thread: x"}, one_shot),
            CallError::spawn("failed to spawn thread: x"));
}

TEST(CallRecord, DetailKeysForEveryOutcome) {
  // The operation keeps only the first two arguments, dropping "x", and milliseconds is copied
  // from the last argument.
  EXPECT_EQ(call_record(Args{"desktop", "connect", "x"}, "en", CallOutput{1, "", ""}, 12),
            json::parse(R"({"code":1,"error":null,"language":"en","milliseconds":12,
                            "operation":["desktop","connect"]})"));
  // A failed run records "code":null and the error's own JSON object.
  EXPECT_EQ(call_record(Args{"login"}, std::nullopt, std::unexpected(CallError::timeout(60s)), 0),
            json::parse(R"({"code":null,"error":{"kind":"timeout","seconds":60},"language":null,
                            "milliseconds":0,"operation":["login"]})"));
  // A finished run with no exit code also records a null code.
  EXPECT_EQ(call_record(Args{"desktop", "open"}, "zh", CallOutput{std::nullopt, "", ""}, 5)["code"],
            nullptr);
}

TEST(CallRecord, QuietOnlyForReadOnlyRunsThatExitedWithZero) {
  // Quiet needs exit code 0 and the operation desktop overview or desktop sessions. Later
  // arguments do not matter, and failures, kills and timeouts are never quiet.
  const CallResult zero = CallOutput{0, "", ""};
  const CallResult one = CallOutput{1, "", ""};
  const CallResult killed = CallOutput{std::nullopt, "", ""};
  const CallResult timeout = std::unexpected(CallError::timeout(1s));
  EXPECT_TRUE(is_quiet_record(Args{"desktop", "overview"}, zero));
  EXPECT_TRUE(is_quiet_record(Args{"desktop", "sessions", "x"}, zero));
  EXPECT_FALSE(is_quiet_record(Args{"desktop", "overview"}, one));
  EXPECT_FALSE(is_quiet_record(Args{"desktop", "overview"}, killed));
  EXPECT_FALSE(is_quiet_record(Args{"desktop", "overview"}, timeout));
  EXPECT_FALSE(is_quiet_record(Args{"desktop", "connect"}, zero));
  EXPECT_FALSE(is_quiet_record(Args{"route", "models"}, zero));
}

// ---- Guarded runs of a real child ----

// A data folder whose shipped copy is the invoke_yut helper, so the first run installs it.
class GuardedRun : public testing::Test {
protected:
  // Each test gets a fresh home and an Installation that ships the helper; nothing is installed
  // until the first run asks for it.
  void SetUp() override { installation_.emplace(home_, yut::test::helper_program("invoke_yut")); }

  // The reply as the command table gives it: the request read, run and turned into text.
  static Result<nlohmann::ordered_json> reply(Host &host, Installation &installation,
                                              const Result<CallRequest> &request) {
    // An argument refusal is passed up as its plain text, while refusals from guarded_run reach
    // the caller as JSON text through reply_text.
    if (!request) {
      return fail(request.error());
    }
    auto text = reply_text(guarded_run(host, installation, *request));
    if (!text) {
      return fail(text.error());
    }
    // ordered_json keeps the key order of the text, so dump() comparisons also check the order
    // code, stdout, stderr.
    return nlohmann::ordered_json::parse(*text);
  }
  Result<nlohmann::ordered_json> call(const std::string &arguments,
                                      const std::string &window = "main") {
    // The window defaults to "main"; the refusal tests pass "popover" to hit the window rule.
    return reply(host_, *installation_, read_call_request(window, json::parse(arguments)));
  }
  Result<nlohmann::ordered_json> stream(const std::string &arguments,
                                        const std::string &window = "main") {
    return reply(host_, *installation_, read_stream_request(window, json::parse(arguments)));
  }
  static std::string stdout_of(const Result<nlohmann::ordered_json> &reply) {
    // Turns a failure into readable text, so a comparison shows the error instead of throwing on a
    // missing key.
    return reply ? (*reply)["stdout"].get<std::string>() : "failed: " + reply.error();
  }

  TempDir temp_{"invoke-"};
  // home_ refers into temp_, which is declared first and so is constructed before it.
  const fs::path &home_ = temp_.path();
  // optional so that a test can replace the installation with one that ships nothing.
  std::optional<Installation> installation_;
  FakeHost host_;
};

TEST_F(GuardedRun, FinishedRunRepliesWithOutputWhateverItsExitCode) {
  LogCapture log;
  // The helper's --out, --err and --exit flags set its stdout, stderr and exit status. A nonzero
  // exit still gives a successful reply.
  const auto reply = call(
      R"({"args":["desktop","connect","agent","--out=hello","--err=warn","--exit=3"],"lang":"en"})");
  ASSERT_TRUE(reply) << reply.error();
  // The helper ends --out text with a newline but writes --err text as given.
  EXPECT_EQ(reply->dump(), R"({"code":3,"stdout":"hello\n","stderr":"warn"})");

  const auto records = log.records("yut.call");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "ok");
  auto detail = records[0]["detail"];
  // The duration varies between runs, so only its type is checked before it is removed from the
  // comparison.
  EXPECT_TRUE(detail["milliseconds"].is_number_unsigned());
  detail.erase("milliseconds");
  EXPECT_EQ(detail, json::parse(R"({"code":3,"error":null,"language":"en",
                                    "operation":["desktop","connect"]})"));
  EXPECT_TRUE(host_.emissions().empty()) << "a one-shot run emits no line events";
}

TEST_F(GuardedRun, InputAndLanguageReachTheChild) {
  // An explicit lang overrides the inherited YUT_LANG, and stdin reaches the child unchanged.
  yut::test::set_env("YUT_LANG", "inherited");
  EXPECT_EQ(stdout_of(call(R"({"args":["desktop","set","--env=YUT_LANG","--stdin"],
                               "stdin":"k=v\n","lang":"zh"})")),
            "YUT_LANG=zh\nstdin:k=v\n\n");
  // Without a language the child sees what the application inherited.
  EXPECT_EQ(stdout_of(call(R"({"args":["desktop","set","--env=YUT_LANG"],"lang":null})")),
            "YUT_LANG=inherited\n");
  // Removed so the last case can check the unset state; this also stops the value reaching later
  // tests.
  yut::test::unset_env("YUT_LANG");
  EXPECT_EQ(stdout_of(call(R"({"args":["desktop","set","--env=YUT_LANG"]})")), "YUT_LANG unset\n");
}

TEST_F(GuardedRun, RefusalsRunNothingAndWriteNoRecord) {
  LogCapture log;
  // Each case gives the window, the request and the exact rejection JSON. "ZH" is never looked at
  // because "no command" is found first.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"popover", R"({"args":["desktop","uninstall","x"]})",
       R"({"kind":"rejected","detail":"command not allowed from window popover"})"},
      // The window rule comes before the argument checks.
      {"popover", R"({"args":["desktop","delete-sessions","\u0000"]})",
       R"({"kind":"rejected","detail":"command not allowed from window popover"})"},
      // The argument checks come before the language check.
      {"main", R"({"args":[],"lang":"ZH"})", R"({"kind":"rejected","detail":"no command"})"},
      {"main", R"({"args":["desktop"]})",
       R"({"kind":"rejected","detail":"command not allowed: desktop "})"},
      {"main", R"({"args":["login","--json","x"]})",
       R"({"kind":"rejected","detail":"unexpected argument after login"})"},
      {"main", R"({"args":["desktop","connect","a\u0000b"]})",
       R"({"kind":"rejected","detail":"argument contains NUL"})"},
      {"main", R"({"args":["desktop","overview"],"lang":"en-US"})",
       R"({"kind":"rejected","detail":"language not allowed: en-US"})"},
      {"main", R"({"args":["desktop","overview"],"lang":""})",
       R"({"kind":"rejected","detail":"language not allowed: "})"},
  };
  for (const auto &[window, arguments, rejection] : cases) {
    const auto reply = call(arguments, window);
    ASSERT_FALSE(reply) << arguments;
    EXPECT_EQ(reply.error(), rejection) << arguments;
  }
  // Nothing was installed and no record of any kind was written, so refusals happen before the
  // installation is ensured.
  EXPECT_TRUE(log.records().empty()) << "not even the installation check ran";
  EXPECT_FALSE(fs::exists(installation_->installed_path()));
}

TEST_F(GuardedRun, MainWindowMayUninstall) {
  // The same uninstall that popover was refused runs from main, here through the stream path.
  const auto reply = stream(R"({"args":["desktop","uninstall","x","--envelope"],"id":"u"})");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ((*reply)["code"], 0);
}

TEST_F(GuardedRun, StreamEmitsEveryLineToAllWindows) {
  // Install from popover is allowed, unlike uninstall. The empty --out produces an empty line,
  // which must still be emitted.
  const auto reply =
      stream(R"({"args":["desktop","install","x","--out=first","--out=","--envelope"],"id":"s1"})",
             "popover");
  ASSERT_TRUE(reply) << reply.error();
  const auto lines = host_.emissions();
  std::vector<json> payloads;
  for (const auto &emission : lines) {
    EXPECT_EQ(emission.event, "yut://line");
    // A window of nullopt means the line event goes to every window, not just the one that asked.
    EXPECT_EQ(emission.window, std::nullopt) << "sent to every window";
    payloads.push_back(emission.payload);
  }
  EXPECT_EQ(payloads, (std::vector<json>{
                          json{{"id", "s1"}, {"line", "first"}},
                          json{{"id", "s1"}, {"line", ""}},
                          json{{"id", "s1"}, {"line", R"({"ok":true,"protocol":11,"data":{}})"}},
                      }));
  // The reply still carries all of stdout, each line ending in a newline, beside the emitted
  // lines.
  EXPECT_EQ(stdout_of(reply), "first\n\n{\"ok\":true,\"protocol\":11,\"data\":{}}\n");
}

TEST_F(GuardedRun, FailedEmissionIsLoggedAndTheRunGoesOn) {
  LogCapture log;
  // Each failing emission is logged separately under yut.stream.emit, one per line, while the run
  // finishes and returns its full stdout.
  host_.fail_emits("window gone");
  const auto reply = stream(R"({"args":["login","--out=a","--out=b"],"id":"s"})");
  EXPECT_EQ(stdout_of(reply), "a\nb\n");
  const auto failures = log.records("yut.stream.emit");
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0]["result"], "fail");
  EXPECT_EQ(failures[0]["detail"], json::parse(R"({"error":"window gone"})"));
}

TEST_F(GuardedRun, SuccessfulReadOnlyRunsStayOutOfTheLogFile) {
  struct Case {
    std::string arguments;
    bool in_file;
  };
  const std::vector<Case> cases = {
      {R"({"args":["desktop","overview","--envelope"]})", false},
      {R"({"args":["desktop","overview","--exit=1"]})", true},
      {R"({"args":["desktop","overview","--sleep=5000"],"timeoutMs":1000})", true},
      {R"({"args":["desktop","connect","x"]})", true},
  };
  // The first call installs the program before the cases run, so each case's capture starts with
  // the installation already in place.
  ASSERT_TRUE(call(R"({"args":["desktop","versions"]})")); // installs the program first
  for (const auto &c : cases) {
    LogCapture log;
    // The yut.call record always goes to stderr; only records that are not quiet also reach the
    // captured log.
    testing::internal::CaptureStderr();
    (void)call(c.arguments);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, testing::HasSubstr(R"("what":"yut.call")")) << c.arguments;
    EXPECT_EQ(log.records("yut.call").size(), c.in_file ? 1u : 0u) << c.arguments;
  }
}

TEST_F(GuardedRun, TimeoutReportsTheLimitInWholeSeconds) {
  LogCapture log;
  // The child sleeps well past the 1500ms limit, and the limit is reported rounded down to 1
  // second.
  const auto reply = call(R"({"args":["desktop","doctor","--sleep=10000"],"timeoutMs":1500})");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), R"({"kind":"timeout","seconds":1})");
  const auto records = log.records("yut.call");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  EXPECT_EQ(records[0]["detail"]["error"], json::parse(R"({"kind":"timeout","seconds":1})"));
  EXPECT_EQ(records[0]["detail"]["code"], nullptr);
}

TEST_F(GuardedRun, StallEndsASilentRun) {
  const auto reply =
      run_call(*installation_, {"desktop", "install", "--out=start", "--sleep=10000"}, {}, {},
               CallTimeouts{20s, 1s}, [](std::string_view) {});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), CallError::stalled(1s));
}

TEST_F(GuardedRun, UnavailableProgramIsReportedWithoutARunRecord) {
  // Replaces the fixture's installation with one that ships nothing.
  installation_.emplace(home_, std::nullopt); // nothing shipped, nothing installed
  LogCapture log;
  const auto reply = call(R"({"args":["desktop","overview"]})");
  ASSERT_FALSE(reply);
  const json error = json::parse(reply.error());
  EXPECT_EQ(error["kind"], "unavailable");
  // The failed check writes one core.ensure record but no run record.
  EXPECT_THAT(error["detail"].get<std::string>(), testing::StartsWith("no runnable yut"));
  EXPECT_TRUE(log.records("yut.call").empty());
  EXPECT_EQ(log.records("core.ensure").size(), 1u);
}

TEST_F(GuardedRun, ProgramThatCannotStartInvalidatesTheInstallation) {
  // The first call installs the program; deleting the installed file makes the next start fail
  // with os error 2.
  ASSERT_TRUE(call(R"({"args":["desktop","overview"]})"));
  fs::remove(installation_->installed_path());

  LogCapture log;
  const auto reply = call(R"({"args":["desktop","connect","x"]})");
  ASSERT_FALSE(reply);
  const json error = json::parse(reply.error());
  EXPECT_EQ(error["kind"], "spawn");
  const std::string detail = error["detail"];
  EXPECT_THAT(detail, testing::HasSubstr("(os error 2)"));

  // Exactly two records: the invalidation, whose reason is the spawn detail, and then the failed
  // call.
  const auto records = log.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["what"], "core.invalidate");
  EXPECT_EQ(records[0]["detail"], json({{"reason", detail}}));
  EXPECT_EQ(records[1]["what"], "yut.call");
  EXPECT_EQ(records[1]["result"], "fail");
  EXPECT_EQ(records[1]["detail"]["error"], error);

  // The next request checks the installation again and reinstalls the shipped copy.
  EXPECT_EQ(stdout_of(call(R"({"args":["desktop","connect","x","--out=back"]})")), "back\n");
  // The single core.ensure record comes from the next request, which checks again and reinstalls
  // the shipped copy.
  EXPECT_EQ(log.records("core.ensure").size(), 1u);
}

// A run the system has no thread for is no sign of a broken program: the installation and its
// stamp stand, and no run is recorded.
TEST_F(GuardedRun, ThreadThatCannotStartIsSpawnWithoutInvalidating) {
  ASSERT_TRUE(call(R"({"args":["desktop","overview"]})"));
  // A successful check leaves a stamp file, which this test expects to survive the fault.
  ASSERT_TRUE(fs::exists(installation_->stamp_path()));

  LogCapture log;
  // The fault makes the worker fail to start. It is cleared before any assertion, so a failing
  // ASSERT cannot leave it set for later tests.
  set_worker_start_fault([]() -> Result<void> { return fail("out of threads (os error 11)"); });
  const auto reply = call(R"({"args":["desktop","connect","x"]})");
  set_worker_start_fault({});
  ASSERT_FALSE(reply);
  EXPECT_EQ(
      reply.error(),
      R"j({"kind":"spawn","detail":"failed to spawn thread: out of threads (os error 11)"})j");
  EXPECT_TRUE(log.records().empty()) << log.records().front().dump();
  EXPECT_TRUE(fs::exists(installation_->stamp_path()));

  // The next run takes the checked installation as it is.
  EXPECT_EQ(stdout_of(call(R"({"args":["desktop","connect","x","--out=back"]})")), "back\n");
  // No core.ensure record: the next run reuses the checked installation without checking it again.
  EXPECT_TRUE(log.records("core.ensure").empty());
}

// A host whose emission throws, as a GUI adapter out of memory might.
class ThrowingHost : public FakeHost {
public:
  // Throws where FakeHost would return a result, so the exception escapes the job running the
  // child.
  Result<void> emit_all(std::string_view, const nlohmann::json &) override {
    throw std::runtime_error("emit exploded");
  }
};

TEST_F(GuardedRun, JobThatThrowsBecomesSpawnWithThePoolsText) {
  ThrowingHost host;
  LogCapture log;
  // The first output line "a" triggers the throwing emission. The pool reports it as a spawn error
  // prefixed "blocking job panicked: ", and no yut.call record is written.
  const auto answer =
      reply(host, *installation_,
            read_stream_request(
                "main", json::parse(R"({"args":["login","--out=a","--sleep=10000"],"id":"s"})")));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), R"({"kind":"spawn","detail":"blocking job panicked: emit exploded"})");
  EXPECT_TRUE(log.records("yut.call").empty());
}

TEST_F(GuardedRun, ArgumentRefusalIsPlainText) {
  // The missing id is refused by read_stream_request, and reply passes that text through without
  // wrapping it in JSON.
  const auto reply = stream(R"({"args":["login"]})");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "invalid args `id` for command `yut_stream`: missing required key");
}

} // namespace
} // namespace yut
