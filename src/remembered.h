// The remembered overview: the last overview the companion program saved, which the main window
// shows while the first real one loads. Only read here; the companion program writes it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "installation.h"
#include "result.h"

namespace yut {

inline constexpr std::uintmax_t kRememberedMaxBytes = 4 * 1024 * 1024;

// <home>/cache/desktop-overview.json
std::filesystem::path remembered_overview_path(const std::filesystem::path &home);

// The file's text as it is, or nothing when it is missing or unreadable, not a regular file
// (links followed), larger than kRememberedMaxBytes, or not valid UTF-8. Never parsed.
std::optional<std::string> read_remembered_overview(const std::filesystem::path &home);

// "remembered_overview": the text as a JSON string, or null. Reads only `installation`'s data
// folder, never its lock; blocks on the file, so the command table calls it from a pool job. Fails
// only when the read itself throws, with the pool's description of that failure.
Result<nlohmann::json> remembered_overview_command(const Installation &installation);

} // namespace yut
