#include "platform/os_error.h"

#include <cstring>

namespace yut {

namespace {

// glibc's strerror_r returns the text; the XSI variant fills the buffer. Accept either.
[[maybe_unused]] const char *pick(int result, const char *buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char *pick(const char *result, const char *) { return result; }

} // namespace

std::string os_error_text(int code) {
  char buffer[256] = {};
  const char *text = pick(strerror_r(code, buffer, sizeof buffer), buffer);
  return std::string(text) + " (os error " + std::to_string(code) + ")";
}

std::string os_error_text(const std::error_code &code) {
  if (code.category() == std::system_category() || code.category() == std::generic_category()) {
    return os_error_text(code.value());
  }
  return code.message();
}

} // namespace yut
