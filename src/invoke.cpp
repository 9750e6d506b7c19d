/*
 * Turns the front end's run requests into replies. read_call_args and read_stream_args read the
 * shared keys through read_run_args and then each command's own key, and the *_limits functions
 * fix the time limits. guarded_run applies the window rule; run_call then validates, makes the
 * program current with ensure_core, runs it, and maps a runner failure to a CallError. run_call
 * writes one "yut.call" record for every run the runner started, quietly for a read-only run that
 * exited with 0; reply_text writes the reply text, or the failure's error_text.
 */
#include "invoke.h"
#include "internal/invoke_steps.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "allowlist.h"
#include "command_args.h"
#include "log.h"
#include "names.h"
#include "pool.h"
#include "text.h"

namespace yut {
namespace {

// The three keys both run commands read first, in their order.
struct RunArgs {
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::optional<std::string> lang;
};

// The keys are read in a fixed order and reading stops at the first failure, so the refusal names
// the earliest bad key and no later key is looked at.
Result<RunArgs> read_run_args(const CommandArgs &reader) {
  auto args = reader.strings("args");
  if (!args) {
    return fail(args.error());
  }
  auto input = reader.optional_string("stdin");
  if (!input) {
    return fail(input.error());
  }
  auto lang = reader.optional_string("lang");
  if (!lang) {
    return fail(lang.error());
  }
  return RunArgs{std::move(*args), std::move(*input), std::move(*lang)};
}

// duration_cast truncates toward zero: 1,500 ms gives 1 and 999 ms gives 0. A negative limit gives
// 0 instead of wrapping around in the unsigned result.
std::uint64_t whole_seconds(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

// The JSON form of a failure in either object flavour: the log's sorted one or the reply's
// ordered one.
template <class Json> Json error_value(const CallError &error) {
  Json value = Json::object();
  value["kind"] = kind_text(error.kind);
  // Timeout and Stalled carry no detail and the other three kinds carry no seconds, so every value
  // has exactly two members: kind and one of detail or seconds.
  switch (error.kind) {
  case CallError::Kind::Unavailable:
  case CallError::Kind::Rejected:
  case CallError::Kind::Spawn:
    value["detail"] = error.detail;
    break;
  case CallError::Kind::Timeout:
  case CallError::Kind::Stalled:
    value["seconds"] = error.seconds;
    break;
  }
  return value;
}

} // namespace

// ---- Arguments and limits ----

Result<CallArgs> read_call_args(const nlohmann::json &arguments) {
  // The shared keys are read before timeoutMs, so a bad "args" is reported even when "timeoutMs"
  // is also bad.
  const CommandArgs reader(names().commands.yut, arguments);
  auto common = read_run_args(reader);
  if (!common) {
    return fail(std::move(common.error()));
  }
  // An absent timeoutMs stays empty here; call_limits later turns that into the 60 s default.
  auto timeout = reader.optional_count("timeoutMs");
  if (!timeout) {
    return fail(std::move(timeout.error()));
  }
  return CallArgs{std::move(common->args), std::move(common->input), std::move(common->lang),
                  *timeout};
}

Result<StreamArgs> read_stream_args(const nlohmann::json &arguments) {
  const CommandArgs reader(names().commands.yutStream, arguments);
  auto common = read_run_args(reader);
  if (!common) {
    return fail(std::move(common.error()));
  }
  // Unlike the other keys, id is read with string rather than optional_string, and StreamArgs
  // keeps it as a plain string, so every stream request carries an id for its line events.
  auto id = reader.string("id");
  if (!id) {
    return fail(std::move(id.error()));
  }
  return StreamArgs{std::move(common->args), std::move(common->input), std::move(common->lang),
                    std::move(*id)};
}

// Clamping happens on unsigned values before the cast, so the cast to a signed count cannot
// overflow: 500 gives 1,000 ms, 90,000 stays 90,000, and the largest uint64 value becomes 300,000.
CallTimeouts call_limits(std::optional<std::uint64_t> timeout_ms) {
  if (!timeout_ms) {
    return {kCallDefault, std::nullopt};
  }
  const auto min = static_cast<std::uint64_t>(kCallMin.count());
  const auto max = static_cast<std::uint64_t>(kCallMax.count());
  const auto ms = std::clamp(*timeout_ms, min, max);
  return {std::chrono::milliseconds(static_cast<std::int64_t>(ms)), std::nullopt};
}

// 21,600,000 ms is 6 hours of total time with at most 10 minutes (600,000 ms) between signs of
// progress; every other stream gets 15 minutes (900,000 ms) and no stall limit.
CallTimeouts stream_limits(std::span<const std::string> args) {
  if (is_install_or_prepare(args)) {
    return {kInstallTotal, kInstallStall};
  }
  return {kStreamTotal, std::nullopt};
}

// The limits are computed before args is moved from, because timeout_ms lives inside it; the
// request gets no stream id, so emit_stream_line drops every line of a plain call.
CallRequest call_request(std::string_view window, CallArgs args) {
  const CallTimeouts limits = call_limits(args.timeout_ms);
  return {std::string(window),  std::move(args.args), std::move(args.input),
          std::move(args.lang), std::nullopt,         limits};
}

// stream_limits reads args.args before that vector is moved into the request; the order of these
// two lines matters.
CallRequest stream_request(std::string_view window, StreamArgs args) {
  const CallTimeouts limits = stream_limits(args.args);
  return {std::string(window),  std::move(args.args), std::move(args.input),
          std::move(args.lang), std::move(args.id),   limits};
}

Result<CallRequest> read_call_request(std::string_view window, const nlohmann::json &arguments) {
  auto args = read_call_args(arguments);
  if (!args) {
    return fail(std::move(args.error()));
  }
  return call_request(window, std::move(*args));
}

Result<CallRequest> read_stream_request(std::string_view window, const nlohmann::json &arguments) {
  auto args = read_stream_args(arguments);
  if (!args) {
    return fail(std::move(args.error()));
  }
  return stream_request(window, std::move(*args));
}

// ---- Replies and failures ----

CallError CallError::unavailable(std::string detail) {
  return {Kind::Unavailable, std::move(detail), 0};
}
CallError CallError::rejected(std::string detail) { return {Kind::Rejected, std::move(detail), 0}; }
CallError CallError::spawn(std::string detail) { return {Kind::Spawn, std::move(detail), 0}; }
// Only the limit is kept, rounded down to whole seconds by whole_seconds; detail stays empty.
CallError CallError::timeout(std::chrono::milliseconds limit) {
  return {Kind::Timeout, {}, whole_seconds(limit)};
}
CallError CallError::stalled(std::chrono::milliseconds limit) {
  return {Kind::Stalled, {}, whole_seconds(limit)};
}

std::string_view kind_text(CallError::Kind kind) {
  switch (kind) {
  case CallError::Kind::Unavailable:
    return "unavailable";
  case CallError::Kind::Rejected:
    return "rejected";
  case CallError::Kind::Spawn:
    return "spawn";
  case CallError::Kind::Timeout:
    return "timeout";
  case CallError::Kind::Stalled:
    return "stalled";
  }
  // Reached only for a value outside the five enumerators, such as one cast from an integer; it
  // reads "spawn", like the default Kind.
  return "spawn";
}

nlohmann::ordered_json call_error_json(const CallError &error) {
  return error_value<nlohmann::ordered_json>(error);
}

std::string error_text(const CallError &error) {
  // Texts that reach here are valid UTF-8 apart from what a runner's system message might carry;
  // replacing keeps the rejection parseable whatever it holds.
  return call_error_json(error).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::ordered_json call_output_json(const CallOutput &output) {
  nlohmann::ordered_json value = nlohmann::ordered_json::object();
  // A missing code (a program ended by a signal) becomes JSON null rather than a number.
  value["code"] = output.code ? nlohmann::ordered_json(*output.code) : nullptr;
  value["stdout"] = output.stdout_text.joined();
  value["stderr"] = output.stderr_text;
  return value;
}

// When the tail is the whole text, the original string is moved instead of copied. Otherwise only
// the tail is copied: 5,000 characters of standard error keep the last 2,000.
CallOutput call_output(ProcessOutput output) {
  const std::string_view tail = utf8_tail(output.stderr_text, kStderrChars);
  std::string stderr_text =
      tail.size() == output.stderr_text.size() ? std::move(output.stderr_text) : std::string(tail);
  return {output.code, std::move(output.stdout_text), std::move(stderr_text)};
}

// Failed and NoThread both become Spawn with the runner's text. Stalled reports the stall limit,
// or the total when the request has none: a stalled install stream reports 600 seconds.
CallError call_failure(const RunError &error, const CallTimeouts &limits) {
  switch (error.kind) {
  case RunError::Kind::Timeout:
    return CallError::timeout(limits.total);
  case RunError::Kind::Stalled:
    return CallError::stalled(limits.stall.value_or(limits.total));
  case RunError::Kind::Failed:
  case RunError::Kind::NoThread:
    break;
  }
  return CallError::spawn(error.text);
}

// The operation is at most the first two words: "desktop install --x" gives ["desktop","install"],
// and empty args give an empty array. code is null for a failure or a signal, and error is null
// for a success.
nlohmann::json call_record(std::span<const std::string> args,
                           const std::optional<std::string> &lang, const CallResult &result,
                           std::uint64_t milliseconds) {
  nlohmann::json operation = nlohmann::json::array();
  for (const auto &word : args.first(std::min<std::size_t>(args.size(), 2))) {
    operation.push_back(word);
  }
  nlohmann::json detail = nlohmann::json::object();
  detail["code"] = result && result->code ? nlohmann::json(*result->code) : nullptr;
  detail["error"] = result ? nullptr : error_value<nlohmann::json>(result.error());
  detail["language"] = lang ? nlohmann::json(*lang) : nullptr;
  detail["milliseconds"] = milliseconds;
  detail["operation"] = std::move(operation);
  return detail;
}

// result->code == 0 compares an optional with 0, so a run ended by a signal is never quiet.
bool is_quiet_record(std::span<const std::string> args, const CallResult &result) {
  return result && result->code == 0 && is_read_only(args);
}

// ---- The run ----

void emit_stream_line(Host &host, const std::optional<std::string> &id, std::string_view line) {
  // A plain call has no id, so its output lines go nowhere.
  if (!id) {
    return;
  }
  nlohmann::json payload = nlohmann::json::object();
  payload["id"] = *id;
  payload["line"] = line;
  // A failed emission is only passed to log_err; the run carries on either way.
  log_err("yut.stream.emit", host.emit_all(names().events.line, payload));
}

CallResult run_call(Installation &installation, const std::vector<std::string> &args,
                    const std::optional<std::string> &input, const std::optional<std::string> &lang,
                    const CallTimeouts &limits, const LineSink &sink) {
  // Argument and language refusals come before ensure_core, so a refused request never starts a
  // check or install and writes no "yut.call" record.
  if (auto valid = validate_args(args); !valid) {
    return std::unexpected(CallError::rejected(std::move(valid.error())));
  }
  if (auto language = check_language(lang); !language) {
    return std::unexpected(CallError::rejected(std::move(language.error())));
  }
  EnvPairs env;
  if (lang) {
    env.emplace_back("YUT_LANG", *lang);
  }
  // This may wait for another thread's check in progress; a failure becomes Unavailable with the
  // check's text and, like a refusal, leaves no record.
  auto program = ensure_core(installation);
  if (!program) {
    return std::unexpected(CallError::unavailable(std::move(program.error())));
  }

  // The clock starts after ensure_core, so the recorded milliseconds cover the run alone, not the
  // install check.
  const auto start = std::chrono::steady_clock::now();
  auto run = run_process(program->path, args, env, input, limits, sink);
  if (!run && run.error().kind == RunError::Kind::NoThread) {
    // The system had no thread for the run, as when the pool cannot take a job: the program is
    // not to blame, so its installation stands and no run of it is recorded.
    return std::unexpected(call_failure(run.error(), limits));
  }
  CallResult result;
  if (run) {
    result = call_output(std::move(*run));
  } else {
    result = std::unexpected(call_failure(run.error(), limits));
    // Only a program that could not be started invalidates; after a timeout or stall the program
    // did start, so the cached outcome stands.
    if (run.error().kind == RunError::Kind::Failed) {
      // The installed copy may be gone or broken: the next run checks it again.
      invalidate_core(installation, run.error().text);
    }
  }

  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  const nlohmann::json detail =
      call_record(args, lang, result, static_cast<std::uint64_t>(elapsed.count()));
  // The outcome is "ok" for any finished run, even one with a non-zero exit code, because the
  // result then holds the output.
  const std::string_view outcome = result ? "ok" : "fail";
  if (is_quiet_record(args, result)) {
    log_shell_quiet("yut.call", outcome, detail);
  } else {
    log_shell("yut.call", outcome, detail);
  }
  return result;
}

// The sink captures host and request by reference; that is sound because run_call returns before
// either goes out of scope.
CallResult guarded_run(Host &host, Installation &installation,
                       const CallRequest &request) noexcept {
  try {
    if (auto allowed = check_window(request.label, request.args, names().windows.main); !allowed) {
      return std::unexpected(CallError::rejected(std::move(allowed.error())));
    }
    const LineSink sink = [&host, &request](std::string_view line) {
      emit_stream_line(host, request.id, line);
    };
    return run_call(installation, request.args, request.input, request.lang, request.limits, sink);
  } catch (...) {
    return std::unexpected(CallError::spawn(blocking_failure_text(std::current_exception())));
  }
}

Result<std::string> reply_text(const CallResult &result) {
  if (!result) {
    return fail(error_text(result.error()));
  }
  // Written straight from the output's pieces: the whole standard output is copied once, while
  // it is escaped, instead of into a JSON value first. Both texts are valid UTF-8 (the runner
  // decodes them), so escaping is all the writing needs.
  const CallOutput &output = *result;
  std::string text;
  // Room for the escapes of a typical output (one line end in every few dozen bytes).
  text.reserve(output.stdout_text.size() / 8 * 9 + output.stderr_text.size() + 64);
  text += R"({"code":)";
  // The members follow call_output_json's order: code, stdout, stderr.
  text += output.code ? std::to_string(*output.code) : "null";
  text += R"(,"stdout":")";
  for (const auto &piece : output.stdout_text.pieces()) {
    append_json_escaped(text, piece);
  }
  text += R"(","stderr":")";
  append_json_escaped(text, output.stderr_text);
  text += R"("})";
  return text;
}

} // namespace yut
