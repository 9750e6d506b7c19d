/*
 * Looks a variable up with getenv and copies its bytes, unconverted, into a string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace yut {

std::optional<std::string> environment_text(const char *name) {
  const char *value = std::getenv(name);
  // Set but empty gives an empty string, not nullopt.
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace yut
