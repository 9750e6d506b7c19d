// The lossy UTF-8 decoder and the character cuts over arbitrary bytes: the decoder's output is
// valid UTF-8 that it gives back unchanged, and the cuts split it exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const std::string text = yut::decode_utf8_lossy(bytes);
  FUZZ_CHECK(yut::decode_utf8_lossy(text) == text);

  const std::size_t length = yut::utf8_length(text);
  FUZZ_CHECK(length <= text.size());
  const std::size_t cut = size == 0 ? 0 : data[0] % (length + 1);
  const std::string_view head = yut::utf8_head(text, cut);
  const std::string_view tail = yut::utf8_tail(text, length - cut);
  FUZZ_CHECK(head.size() + tail.size() == text.size());
  FUZZ_CHECK(yut::utf8_length(head) == cut);
  FUZZ_CHECK(std::string(head) + std::string(tail) == text);

  // Trimming reads any bytes and gives a part of them.
  const std::string_view trimmed = yut::trim_white_space(bytes);
  FUZZ_CHECK(trimmed.size() <= bytes.size());
  FUZZ_CHECK(trimmed.empty() || bytes.find(trimmed) != std::string_view::npos);
  return 0;
}
