// The data folder and the log: one JSON record per line in <data>/logs/desktop.log, each also
// echoed to standard error. Every function may be called from any thread; none of the log
// writers fails toward its caller (a record that cannot be written is lost for that destination).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

inline constexpr std::uintmax_t kLogRotateBytes = 512 * 1024;
inline constexpr std::size_t kUiWhatChars = 120;
inline constexpr std::size_t kUiDetailChars = 4000;
inline constexpr std::uint64_t kUiWindowMs = 60'000;
inline constexpr std::uint32_t kUiWindowRecords = 30;

// ---- Data folder ----

// YUT_HOME when set and not empty (taken as is), else ".yut" in `home`; fails with
// "YUT_HOME is not set and the home directory is unknown". Creates nothing.
Result<std::filesystem::path> data_home(const std::optional<std::filesystem::path> &home);
// The same rule with the variable's value given (nullopt when unset).
Result<std::filesystem::path> resolve_data_home(const std::optional<std::string> &yut_home,
                                                const std::optional<std::filesystem::path> &home);

// Creates `path` with its missing parents; success when it is a folder afterwards.
// Error: "create <path>: <system error>".
Result<void> ensure_dir(const std::filesystem::path &path);

// ---- Log path ----

// Sets the log file to <data_home>/logs/desktop.log the first time; later calls change nothing.
void init_log(const std::filesystem::path &data_home);
// The log file once init_log has run, else nullptr. The pointee never changes.
const std::filesystem::path *log_path();

// ---- Writers ----

// A "shell" record to standard error and the log file.
void log_shell(std::string_view what, std::string_view result, const nlohmann::json &detail);
// The same record to standard error only.
void log_shell_quiet(std::string_view what, std::string_view result, const nlohmann::json &detail);
// A front-end record ("ui", "fail"): rate-limited (30 per 60 s window), `what` cut to 120
// characters, a detail whose JSON text exceeds 4,000 characters replaced by that text's first
// 4,000 characters as a string. Dropped records are discarded silently.
void log_ui(std::string_view what, const nlohmann::json &detail);

// "fail" records with the detail {"error": text}.
void log_fail(std::string_view what, std::string message);
void log_fail_msg(std::string_view what, std::string_view message);

// The display text of an error value.
inline std::string display_text(std::string_view error) { return std::string(error); }
inline std::string display_text(const char *error) { return error; }
std::string display_text(const std::error_code &error);
std::string display_text(const std::exception &error);

template <class E> void log_fail_error(std::string_view what, const E &error) {
  log_fail_msg(what, display_text(error));
}

// Writes a "fail" record only when the outcome failed.
template <class T> void log_err(std::string_view what, const Result<T> &outcome) {
  if (!outcome) {
    log_fail_error(what, outcome.error());
  }
}

// ---- Lines and files ----

// One record as compact JSON with keys sorted by their UTF-8 bytes at every level, without the
// line feed. Invalid UTF-8 in any string is replaced, never thrown.
std::string build_log_line(std::string_view who, std::string_view what, std::uint64_t when,
                           std::string_view result, const nlohmann::json &detail);
// The front end's record after the cuts, for the time `now`.
std::string build_ui_line(std::string_view what, const nlohmann::json &detail, std::uint64_t now);
// Writes line + "\n" to standard error, then to the log file when the log path is set.
void write_log_line(std::string_view line);
// The file half of write_log_line: ensures the folder, rotates `file` to "<file>.1" when it holds
// kLogRotateBytes or more, then appends line + "\n" in one write. Failures lose the record.
void write_log_file(const std::filesystem::path &file, std::string_view line);

// ---- Characters (Unicode scalar values, not bytes; see text.h) ----

// The first n characters of `text` (all of it when shorter).
std::string take_chars(std::string_view text, std::size_t n);

// ---- Time and the front end's rate limit ----

// Milliseconds since the Unix epoch (whole seconds x 1,000 + nanoseconds / 1,000,000); 0 before it.
std::uint64_t epoch_ms(std::chrono::system_clock::time_point at);
std::uint64_t now_ms();

// A fixed window: it begins with the first record at least kUiWindowMs after the previous
// window began; inside it the first kUiWindowRecords records pass. A clock set back counts as
// no time elapsed.
struct RateLimit {
  std::uint64_t window_start = 0;
  std::uint32_t count = 0;
  // Whether a record at `now` passes; updates the window.
  bool admit(std::uint64_t now);
};

} // namespace yut
