// The names table's reader over arbitrary text: it gives the records or an error, never a crash,
// at any depth.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto names = yut::parse_names(text);
  if (!names) {
    FUZZ_CHECK(!names.error().empty());
    return 0;
  }
  // The same text reads the same way again.
  const auto again = yut::parse_names(text);
  FUZZ_CHECK(again && again->windows.main == names->windows.main &&
             again->events.popoverShown == names->events.popoverShown);
  return 0;
}
