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

// The request of "yut" or "yut_stream" from the calling window: read_*_args, then *_request.
// Error: the argument refusal (plain text).
Result<CallRequest> read_call_request(std::string_view window, const nlohmann::json &arguments);
Result<CallRequest> read_stream_request(std::string_view window, const nlohmann::json &arguments);

inline constexpr std::size_t kStderrChars = 2000;

// The reply of a finished run, whatever its exit code.
struct CallOutput {
  std::optional<std::int32_t> code; // absent when a signal ended the program
  TextPieces stdout_text;           // the whole standard output, line ends included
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

// The road of one request: the window rule, then run_call with the request's line sink. Throws
// nothing: an exception that escapes the run (an emission that throws, an allocation) becomes
// Spawn with the pool's description of the failure.
CallResult guarded_run(Host &host, Installation &installation, const CallRequest &request) noexcept;

// The reply text of a run: call_output_json's compact text, or error_text of its failure.
Result<std::string> reply_text(const CallResult &result);

} // namespace yut
