/*
 * Implements the per-key readers over a borrowed JSON value. Each reader looks the key up through
 * find and checks its JSON type. It then either converts the value or returns refusal's message
 * naming the key, command and reason. The arguments are held by reference, so the JSON given to
 * the constructor must outlive the reader and any pointer find returns.
 */
#include "command_args.h"

#include <cmath>

namespace yut {

CommandArgs::CommandArgs(std::string_view command, const nlohmann::json &arguments)
    : command_(command), arguments_(arguments) {}

const nlohmann::json *CommandArgs::find(std::string_view key) const {
  // A non-object argument value, such as an array or null, answers every lookup as absent rather
  // than failing.
  if (!arguments_.is_object()) {
    return nullptr;
  }
  const auto it = arguments_.find(key);
  return it == arguments_.end() ? nullptr : &*it;
}

std::string CommandArgs::refusal(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + command_ +
         "`: " + std::string(reason);
}

Result<std::vector<std::string>> CommandArgs::strings(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr) {
    return fail(refusal(key, "missing required key"));
  }
  if (!value->is_array()) {
    return fail(refusal(key, "expected an array of strings"));
  }
  std::vector<std::string> out;
  out.reserve(value->size());
  // A single non-string element refuses the whole array; no partial list is returned.
  for (const auto &element : *value) {
    if (!element.is_string()) {
      return fail(refusal(key, "expected an array of strings"));
    }
    out.push_back(element.get<std::string>());
  }
  return out;
}

Result<std::string> CommandArgs::string(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr) {
    return fail(refusal(key, "missing required key"));
  }
  if (!value->is_string()) {
    return fail(refusal(key, "expected a string"));
  }
  return value->get<std::string>();
}

Result<std::optional<std::string>> CommandArgs::optional_string(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr || value->is_null()) {
    return std::optional<std::string>();
  }
  if (!value->is_string()) {
    return fail(refusal(key, "expected a string or null"));
  }
  return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<std::uint64_t>> CommandArgs::optional_count(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr || value->is_null()) {
    return std::optional<std::uint64_t>();
  }
  // Integers are tried before doubles. A stored unsigned value is taken directly, and a signed one
  // only when it is 0 or more, so -1 is refused.
  if (value->is_number_unsigned()) {
    return std::optional<std::uint64_t>(value->get<std::uint64_t>());
  }
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
    return std::optional<std::uint64_t>(static_cast<std::uint64_t>(value->get<std::int64_t>()));
  }
  // A bridge that carries every number as a double still sends whole numbers exactly.
  if (value->is_number_float()) {
    const double d = value->get<double>();
    // The bound is exclusive because 2^64 itself does not fit in uint64_t. For example, 3.0 gives
    // 3, while 2.5, -1.0, NaN and 1e20 fall through to the refusal.
    constexpr double kBeyond = 18446744073709551616.0; // 2^64
    if (std::isfinite(d) && d >= 0 && d < kBeyond && std::trunc(d) == d) {
      return std::optional<std::uint64_t>(static_cast<std::uint64_t>(d));
    }
  }
  return fail(refusal(key, "expected a non-negative integer or null"));
}

Result<double> CommandArgs::number(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr) {
    return fail(refusal(key, "missing required key"));
  }
  if (!value->is_number()) {
    return fail(refusal(key, "expected a number"));
  }
  // Integer JSON values are converted to double here as well, so a count of 5 reads as 5.0.
  return value->get<double>();
}

Result<nlohmann::json> CommandArgs::value(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr) {
    return fail(refusal(key, "missing required key"));
  }
  return *value;
}

std::optional<nlohmann::json> CommandArgs::optional_value(std::string_view key) const {
  const nlohmann::json *value = find(key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  return *value;
}

Result<bool> CommandArgs::flag(std::string_view key) const {
  const nlohmann::json *value = find(key);
  // A null or missing flag reads as false, so callers may leave out every boolean option.
  if (value == nullptr || value->is_null()) {
    return false;
  }
  if (!value->is_boolean()) {
    return fail(refusal(key, "expected a boolean or null"));
  }
  return value->get<bool>();
}

} // namespace yut
