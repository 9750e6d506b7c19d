// Guarded runs of the companion program: every run the front end asks for ("yut" once,
// "yut_stream" with its output lines forwarded as "yut://line") passes the window rule, the
// argument allow-list and the language check, runs the installed program made current through
// `Installation` under its time limits, and leaves exactly one "yut.call" record once it has
// started.
//
// The command table reads a request, runs it with guarded_run and turns the result into its reply
// with reply_text. A run blocks for its whole length, so the table calls it from a job on the
// blocking pool.
#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host.h"
#include "installation.h"
#include "result.h"
#include "runner.h"

namespace yut {

// ---- Arguments and limits ----

// The arguments of "yut".
struct CallArgs {
  std::vector<std::string> args;           // after the program's name
  std::optional<std::string> input;        // "stdin": standard input text; absent = none
  std::optional<std::string> lang;         // "zh" or "en", checked before the run
  std::optional<std::uint64_t> timeout_ms; // "timeoutMs"; absent = the default limit
  bool operator==(const CallArgs &) const = default;
};

// The arguments of "yut_stream".
struct StreamArgs {
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::optional<std::string> lang;
  std::string id; // copied into every "yut://line" payload of the run
  bool operator==(const StreamArgs &) const = default;
};

inline constexpr std::chrono::milliseconds kCallDefault{60'000};
inline constexpr std::chrono::milliseconds kCallMin{1'000};
inline constexpr std::chrono::milliseconds kCallMax{300'000};
inline constexpr std::chrono::milliseconds kStreamTotal{900'000};
inline constexpr std::chrono::milliseconds kInstallTotal{21'600'000};
inline constexpr std::chrono::milliseconds kInstallStall{600'000};

// Reads the keys args, stdin, lang, timeoutMs (in that order) of "yut"; other keys are ignored.
// Error: the argument refusal naming the key and the command (plain text, not JSON).
Result<CallArgs> read_call_args(const nlohmann::json &arguments);
// Reads args, stdin, lang, id of "yut_stream".
Result<StreamArgs> read_stream_args(const nlohmann::json &arguments);

// "yut": 60 s when absent, else timeoutMs clamped to 1,000 ... 300,000 ms; never a stall limit.
CallTimeouts call_limits(std::optional<std::uint64_t> timeout_ms);
// "yut_stream": 21,600 s with a 600 s stall limit for "desktop install|prepare", else 900 s.
CallTimeouts stream_limits(std::span<const std::string> args);

// ---- The run ----

// One run request: what the front end asked for, from which window, under which limits.
struct CallRequest {
  std::string label; // the calling window
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::optional<std::string> lang;
  std::optional<std::string> id; // present only for streams
  CallTimeouts limits;
};

CallRequest call_request(std::string_view window, CallArgs args);
CallRequest stream_request(std::string_view window, StreamArgs args);

// The request of "yut" or "yut_stream" from the calling window: read_*_args, then *_request.
// Error: the argument refusal (plain text).
Result<CallRequest> read_call_request(std::string_view window, const nlohmann::json &arguments);
Result<CallRequest> read_stream_request(std::string_view window, const nlohmann::json &arguments);

inline constexpr std::size_t kStderrChars = 2000;

// The reply of a finished run, whatever its exit code.
struct CallOutput {
  std::optional<std::int32_t> code; // absent when a signal ended the program
  std::string stdout_text;          // the whole standard output, line ends included
  std::string stderr_text;          // the last kStderrChars characters of standard error
  bool operator==(const CallOutput &) const = default;
};

// The failure of a request. Unavailable, Rejected and Spawn carry `detail`; Timeout and Stalled
// carry `seconds`, the limit in whole seconds.
struct CallError {
  enum class Kind { Unavailable, Rejected, Spawn, Timeout, Stalled };
  Kind kind = Kind::Spawn;
  std::string detail;
  std::uint64_t seconds = 0;

  static CallError unavailable(std::string detail);
  static CallError rejected(std::string detail);
  static CallError spawn(std::string detail);
  static CallError timeout(std::chrono::milliseconds limit);
  static CallError stalled(std::chrono::milliseconds limit);
  bool operator==(const CallError &) const = default;
};

using CallResult = std::expected<CallOutput, CallError>;

// "unavailable", "rejected", "spawn", "timeout", "stalled".
std::string_view kind_text(CallError::Kind kind);
// {"kind": ..., "detail": text} or {"kind": ..., "seconds": n}, "kind" first.
nlohmann::ordered_json call_error_json(const CallError &error);
// The compact text of call_error_json: the rejection the front end receives.
std::string error_text(const CallError &error);
// {"code": number or null, "stdout": text, "stderr": text}, in that order.
nlohmann::ordered_json call_output_json(const CallOutput &output);

// The reply of a finished run: the runner's output with standard error cut to its last
// kStderrChars characters.
CallOutput call_output(ProcessOutput output);
// A runner failure as the request's failure, given the request's limits.
CallError call_failure(const RunError &error, const CallTimeouts &limits);

// The "yut.call" detail: {"code", "error", "language", "milliseconds", "operation"}.
nlohmann::json call_record(std::span<const std::string> args,
                           const std::optional<std::string> &lang, const CallResult &result,
                           std::uint64_t milliseconds);
// Whether the record stays out of the log file: a read-only "desktop" run that exited with 0.
bool is_quiet_record(std::span<const std::string> args, const CallResult &result);

// The line sink of a request: without a stream id nothing; else emits "yut://line" {id, line}
// to every window, logging a failed emission as "yut.stream.emit".
void emit_stream_line(Host &host, const std::optional<std::string> &id, std::string_view line);

// Everything after the window rule: argument checks, language, making the program current
// (Unavailable), the run, the failure mapping (a runner failure invalidates `installation`), the
// record.
CallResult run_call(Installation &installation, const std::vector<std::string> &args,
                    const std::optional<std::string> &input, const std::optional<std::string> &lang,
                    const CallTimeouts &limits, const LineSink &sink);

// The road of one request: the window rule, then run_call with the request's line sink. Throws
// nothing: an exception that escapes the run (an emission that throws, an allocation) becomes
// Spawn with the pool's description of the failure.
CallResult guarded_run(Host &host, Installation &installation, const CallRequest &request) noexcept;

// The reply text of a run: call_output_json's compact text, or error_text of its failure.
Result<std::string> reply_text(const CallResult &result);

} // namespace yut
