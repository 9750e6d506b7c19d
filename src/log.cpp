#include "log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/append.h"
#include "platform/environment.h"
#include "platform/os_error.h"
#include "text.h"

namespace yut {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHomeUnknown = "YUT_HOME is not set and the home directory is unknown";

// Set once by init_log and never freed: records may be written until the process ends.
std::atomic<const fs::path *> g_log_path{nullptr};
std::once_flag g_log_path_once;

std::mutex g_rate_lock;
RateLimit g_rate;

// Writers that find the file over the mark at the same moment rotate it once: the others see
// the fresh file when they re-check, so the ".1" copy is never replaced by a nearly empty file.
std::mutex g_rotation_lock;

// Compact JSON; keys come out in byte order because the object type is a std::map of
// std::string, whose comparison is unsigned bytewise. Invalid UTF-8 becomes U+FFFD.
std::string compact(const nlohmann::json &value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string quoted(std::string_view text) { return compact(nlohmann::json(std::string(text))); }

bool over_the_mark(const fs::path &file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return !error && size >= kLogRotateBytes;
}

void rotate_if_full(const fs::path &file) {
  if (!over_the_mark(file)) {
    return;
  }
  std::lock_guard lock(g_rotation_lock);
  if (!over_the_mark(file)) {
    return;
  }
  fs::path older = file;
  older += ".1";
  std::error_code error;
  fs::rename(file, older, error); // a failed rename leaves the file growing until a later one
}

} // namespace

Result<fs::path> resolve_data_home(const std::optional<std::string> &yut_home,
                                   const std::optional<fs::path> &home) {
  if (yut_home && !yut_home->empty()) {
    return path_from_utf8(*yut_home); // on POSIX the bytes as they are
  }
  if (home) {
    return *home / ".yut";
  }
  return fail(std::string(kHomeUnknown));
}

Result<fs::path> data_home(const std::optional<fs::path> &home) {
  return resolve_data_home(environment_text("YUT_HOME"), home);
}

Result<void> ensure_dir(const fs::path &path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (fs::is_directory(path)) {
    return {};
  }
  if (!error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  return fail("create " + display_path(path) + ": " + os_error_text(error));
}

void init_log(const fs::path &data_home) {
  std::call_once(g_log_path_once, [&] {
    g_log_path.store(new fs::path(data_home / "logs" / "desktop.log"), std::memory_order_release);
  });
}

const fs::path *log_path() { return g_log_path.load(std::memory_order_acquire); }

std::string build_log_line(std::string_view who, std::string_view what, std::uint64_t when,
                           std::string_view result, const nlohmann::json &detail) {
  // The record's own keys in byte order: detail, result, what, when, who.
  std::string line = "{\"detail\":";
  line += compact(detail);
  line += ",\"result\":";
  line += quoted(result);
  line += ",\"what\":";
  line += quoted(what);
  line += ",\"when\":";
  line += std::to_string(when);
  line += ",\"who\":";
  line += quoted(who);
  line += '}';
  return line;
}

std::string build_ui_line(std::string_view what, const nlohmann::json &detail, std::uint64_t now) {
  std::string text = compact(detail);
  const bool too_long = utf8_length(text) > kUiDetailChars;
  const nlohmann::json cut = too_long ? nlohmann::json(take_chars(text, kUiDetailChars)) : detail;
  return build_log_line("ui", take_chars(what, kUiWhatChars), now, "fail", cut);
}

void write_log_file(const fs::path &file, std::string_view line) {
  if (file.has_parent_path() && !ensure_dir(file.parent_path())) {
    return;
  }
  rotate_if_full(file);
  std::string bytes(line);
  bytes += '\n';
  (void)append_to_file(file, bytes);
}

void write_log_line(std::string_view line) {
  try {
    std::string bytes(line);
    bytes += '\n';
    write_to_stderr(bytes);
    if (const fs::path *file = log_path()) {
      write_log_file(*file, line);
    }
  } catch (...) {
    // The log never stops its caller; the record is lost.
  }
}

void log_shell(std::string_view what, std::string_view result, const nlohmann::json &detail) {
  try {
    write_log_line(build_log_line("shell", what, now_ms(), result, detail));
  } catch (...) {
  }
}

void log_shell_quiet(std::string_view what, std::string_view result, const nlohmann::json &detail) {
  try {
    write_to_stderr(build_log_line("shell", what, now_ms(), result, detail) + "\n");
  } catch (...) {
  }
}

void log_ui(std::string_view what, const nlohmann::json &detail) {
  const std::uint64_t now = now_ms();
  {
    std::lock_guard lock(g_rate_lock);
    if (!g_rate.admit(now)) {
      return;
    }
  }
  try {
    write_log_line(build_ui_line(what, detail, now));
  } catch (...) {
  }
}

void log_fail(std::string_view what, std::string message) {
  try {
    log_shell(what, "fail", nlohmann::json{{"error", std::move(message)}});
  } catch (...) {
  }
}

void log_fail_msg(std::string_view what, std::string_view message) {
  try {
    log_shell(what, "fail", nlohmann::json{{"error", std::string(message)}});
  } catch (...) {
  }
}

std::string display_text(const std::error_code &error) { return os_error_text(error); }
std::string display_text(const std::exception &error) { return error.what(); }

std::string take_chars(std::string_view text, std::size_t n) {
  return std::string(utf8_head(text, n));
}

std::uint64_t epoch_ms(std::chrono::system_clock::time_point at) {
  const auto since = at.time_since_epoch();
  if (since.count() < 0) {
    return 0;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
  return static_cast<std::uint64_t>(seconds.count()) * 1000 +
         static_cast<std::uint64_t>(nanos.count()) / 1'000'000;
}

std::uint64_t now_ms() { return epoch_ms(std::chrono::system_clock::now()); }

bool RateLimit::admit(std::uint64_t now) {
  const std::uint64_t elapsed = now > window_start ? now - window_start : 0;
  if (elapsed >= kUiWindowMs) {
    window_start = now;
    count = 0;
  }
  if (count >= kUiWindowRecords) {
    return false;
  }
  ++count;
  return true;
}

} // namespace yut
