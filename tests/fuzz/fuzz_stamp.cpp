// The installation stamp's reader over arbitrary bytes: a stamp it accepts is written back in the
// stamp's own form and read again as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "internal/installation_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const auto stamp = yut::parse_stamp(bytes);
  if (!stamp) {
    return 0;
  }
  const auto again = yut::parse_stamp(yut::encode_stamp(*stamp));
  FUZZ_CHECK(again && *again == *stamp);
  return 0;
}
