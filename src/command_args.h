// Reading a command's arguments from the JSON object the front end invoked it with, key by key.
// The first key that is missing where required, or of the wrong JSON type, refuses the call with
// a message naming the key and the command; keys nobody reads are ignored.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

class CommandArgs {
public:
  // `arguments` is the call's JSON value; anything but an object reads as an object without keys.
  CommandArgs(std::string_view command, const nlohmann::json &arguments);

  // A JSON array whose every element is a string; required.
  Result<std::vector<std::string>> strings(std::string_view key) const;
  // A JSON string; required.
  Result<std::string> string(std::string_view key) const;
  // A JSON string, or null or absent (nullopt).
  Result<std::optional<std::string>> optional_string(std::string_view key) const;
  // A whole number from 0 upward, or null or absent (nullopt). Negative, fractional and
  // out-of-range numbers are refused.
  Result<std::optional<std::uint64_t>> optional_count(std::string_view key) const;

  // A JSON number (integer or fraction); required.
  Result<double> number(std::string_view key) const;
  // Any JSON value, null included; the key is required.
  Result<nlohmann::json> value(std::string_view key) const;
  // Any JSON value; null and absence both give nullopt.
  std::optional<nlohmann::json> optional_value(std::string_view key) const;
  // A JSON boolean, or null or absent (false).
  Result<bool> flag(std::string_view key) const;

  // "invalid args `<key>` for command `<command>`: <reason>"
  std::string refusal(std::string_view key, std::string_view reason) const;

private:
  // The value under `key`, or nullptr when absent.
  const nlohmann::json *find(std::string_view key) const;

  std::string command_;
  const nlohmann::json &arguments_;
};

} // namespace yut
