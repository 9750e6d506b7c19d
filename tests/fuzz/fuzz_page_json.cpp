// A value a page sends with a call, as the shell reads it: within the nesting limit it parses,
// prints and becomes a log record; past it, it is refused before anything is built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "json_depth.h"
#include "log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto value = yut::parse_page_json(text);
  if (!value) {
    FUZZ_CHECK(value.error() == "not JSON" || value.error() == yut::too_deep_message());
    return 0;
  }
  FUZZ_CHECK(yut::check_json_depth(text));
  const std::string printed = value->dump();
  FUZZ_CHECK(nlohmann::json::parse(printed) == *value);
  const auto line = nlohmann::json::parse(yut::build_ui_line("what", *value, 0), nullptr, false);
  FUZZ_CHECK(line.is_object() && line["who"] == "ui");
  return 0;
}
