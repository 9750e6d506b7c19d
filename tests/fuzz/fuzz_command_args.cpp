// A command's arguments as a page sends them, read key by key: whatever the value, each reader
// gives what the key holds when it has the type asked for, and otherwise a refusal naming the
// key and the command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_args.h"
#include "fuzz_check.h"
#include "json_depth.h"

namespace {

using json = nlohmann::json;

bool names_key(const std::string &refusal, std::string_view key) {
  return refusal.starts_with("invalid args `" + std::string(key) + "` for command `size_popover`");
}

void read_key(const yut::CommandArgs &args, const json &object, const std::string &key) {
  const json *held = object.is_object() && object.contains(key) ? &object.at(key) : nullptr;
  const bool absent = held == nullptr || held->is_null();

  if (const auto strings = args.strings(key)) {
    FUZZ_CHECK(held && held->is_array() && held->size() == strings->size());
  } else {
    FUZZ_CHECK(names_key(strings.error(), key));
  }
  if (const auto text = args.string(key)) {
    FUZZ_CHECK(held && held->is_string() && held->get<std::string>() == *text);
  }
  if (const auto text = args.optional_string(key)) {
    FUZZ_CHECK(text->has_value() ? held && held->is_string() : absent);
  }
  if (const auto count = args.optional_count(key); count && count->has_value()) {
    // A whole number may come as a fraction-free double too.
    FUZZ_CHECK(held && held->is_number());
    FUZZ_CHECK(held->is_number_float() ? held->get<double>() == static_cast<double>(**count)
                                       : held->get<std::uint64_t>() == **count);
  }
  if (const auto number = args.number(key)) {
    FUZZ_CHECK(held && held->is_number());
  }
  if (const auto value = args.value(key)) {
    FUZZ_CHECK(held && *held == *value);
  } else {
    FUZZ_CHECK(names_key(value.error(), key));
  }
  FUZZ_CHECK(args.optional_value(key).has_value() == !absent);
  if (const auto flag = args.flag(key)) {
    FUZZ_CHECK(*flag ? held && held->is_boolean() : true);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto value =
      yut::parse_page_json(std::string_view(reinterpret_cast<const char *>(data), size));
  if (!value) {
    return 0;
  }
  const yut::CommandArgs args("size_popover", *value);
  std::vector<std::string> keys{"height", "args", "navigation", "", "timeoutMs"};
  if (value->is_object()) {
    for (const auto &[key, field] : value->items()) {
      keys.push_back(key);
    }
  }
  for (const auto &key : keys) {
    read_key(args, *value, key);
  }
  return 0;
}
