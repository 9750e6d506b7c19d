// Which runs of the companion program the front end may ask for: the window rule, the
// (command, subcommand) allow-list, the NUL refusal and the language check. Pure rules; a refusal
// is the text that becomes the "rejected" failure's detail.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

// "desktop uninstall" and "desktop delete-sessions" only from the window labelled `main_label`;
// every other request from any window. Refusal: "command not allowed from window <label>".
Result<void> check_window(std::string_view label, std::span<const std::string> args,
                          std::string_view main_label);

// The argument checks, in order: "no command"; "command not allowed: <command> <subcommand>";
// "unexpected argument after <command>"; "argument contains NUL".
Result<void> validate_args(std::span<const std::string> args);

// The subcommand of a non-empty argument vector: empty when there is only the command or the
// second argument is a flag ("-" first), else the second argument.
std::string_view subcommand_of(std::span<const std::string> args);

// A given language must be exactly "zh" or "en". Refusal: "language not allowed: <lang>".
Result<void> check_language(const std::optional<std::string> &lang);

// A successful run of these ("desktop" with "overview", "sessions", "versions", "preview",
// "models" or "config") stays out of the log file.
bool is_read_only(std::span<const std::string> args);

// "desktop install" and "desktop prepare": the long-running streams.
bool is_install_or_prepare(std::span<const std::string> args);

} // namespace yut
