// The steps of a guarded run, for the tests and the benchmark; the shell uses invoke.h.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host.h"
#include "installation.h"
#include "invoke.h"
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

CallRequest call_request(std::string_view window, CallArgs args);
CallRequest stream_request(std::string_view window, StreamArgs args);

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
// (Unavailable), the run, the failure mapping (a program that cannot be started invalidates
// `installation`), the record. A run the system had no thread for is Spawn with neither.
CallResult run_call(Installation &installation, const std::vector<std::string> &args,
                    const std::optional<std::string> &input, const std::optional<std::string> &lang,
                    const CallTimeouts &limits, const LineSink &sink);

} // namespace yut
