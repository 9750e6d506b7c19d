/*
 * Checks requests for the companion program against fixed rules held in constant tables: the
 * permitted (command, subcommand) pairs and three sets of desktop subcommands (main-window-only,
 * read-only, long-running). validate_args works out the subcommand with subcommand_of, looks the
 * pair up, then refuses stray words and NUL bytes. check_window, check_language and the two
 * predicates each test one thing on their own. Every function here is pure and shares no state.
 */
#include "allowlist.h"

#include <algorithm>
#include <array>
#include <utility>

namespace yut {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// An empty subcommand stands for the command used without one.
constexpr std::array<Pair, 23> kAllowed{{
    {"desktop", "overview"}, {"desktop", "connect"},  {"desktop", "disconnect"},
    {"desktop", "preview"},  {"desktop", "config"},   {"desktop", "set"},
    {"desktop", "install"},  {"desktop", "prepare"},  {"desktop", "uninstall"},
    {"desktop", "open"},     {"desktop", "sessions"}, {"desktop", "delete-sessions"},
    {"desktop", "doctor"},   {"desktop", "models"},   {"desktop", "speedtest"},
    {"desktop", "versions"}, {"route", ""},           {"route", "add"},
    {"route", "remove"},     {"route", "models"},     {"route", "default"},
    {"login", ""},           {"logout", ""},
}};

// check_window uses this set; the other two sets feed is_read_only and is_install_or_prepare.
constexpr std::array<std::string_view, 2> kMainOnly{"uninstall", "delete-sessions"};
constexpr std::array<std::string_view, 6> kReadOnly{"overview", "versions", "preview",
                                                    "sessions", "models",   "config"};
constexpr std::array<std::string_view, 2> kLongStreams{"install", "prepare"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N> &set, std::string_view word) {
  return std::ranges::find(set, word) != set.end();
}

// True when args is "desktop <sub>" (and maybe more) with <sub> in `subs`.
template <std::size_t N>
bool is_desktop_one_of(std::span<const std::string> args,
                       const std::array<std::string_view, N> &subs) {
  // The size test comes before args[1] is read, so "desktop" alone matches no set.
  return args.size() >= 2 && args[0] == "desktop" && contains(subs, args[1]);
}

bool is_flag(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

} // namespace

Result<void> check_window(std::string_view label, std::span<const std::string> args,
                          std::string_view main_label) {
  if (is_desktop_one_of(args, kMainOnly) && label != main_label) {
    return fail("command not allowed from window " + std::string(label));
  }
  return {};
}

// Example: {"desktop", "--json"} gives an empty subcommand, so validate_args looks up ("desktop",
// ""), which is not in the table, and refuses it.
std::string_view subcommand_of(std::span<const std::string> args) {
  if (args.size() < 2 || is_flag(args[1])) {
    return {};
  }
  return args[1];
}

Result<void> validate_args(std::span<const std::string> args) {
  if (args.empty()) {
    return fail("no command");
  }
  const std::string_view command = args[0];
  const std::string_view sub = subcommand_of(args);
  if (std::ranges::find(kAllowed, Pair{command, sub}) == kAllowed.end()) {
    return fail("command not allowed: " + std::string(command) + " " + std::string(sub));
  }
  // This check runs only when there is no subcommand. {"login", "--force"} passes and {"login",
  // "x"} is refused. After a real subcommand, later words are not checked here.
  if (sub.empty() && !std::ranges::all_of(args.subspan(1), is_flag)) {
    return fail("unexpected argument after " + std::string(command));
  }
  // The NUL test runs last, so a NUL inside the command word is reported as "command not allowed"
  // instead.
  const auto has_nul = [](const std::string &arg) { return arg.find('\0') != std::string::npos; };
  if (std::ranges::any_of(args, has_nul)) {
    return fail("argument contains NUL");
  }
  return {};
}

Result<void> check_language(const std::optional<std::string> &lang) {
  // A missing language (nullopt) passes; only a given value is compared.
  if (lang && *lang != "zh" && *lang != "en") {
    return fail("language not allowed: " + *lang);
  }
  return {};
}

bool is_read_only(std::span<const std::string> args) { return is_desktop_one_of(args, kReadOnly); }

bool is_install_or_prepare(std::span<const std::string> args) {
  return is_desktop_one_of(args, kLongStreams);
}

} // namespace yut
