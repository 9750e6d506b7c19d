// This process's environment variables as text.
#pragma once
#include <optional>
#include <string>

namespace yut {

// The value of `name` (ASCII), or nullopt when it is not set. On POSIX the bytes as they are; on
// Windows the UTF-16 value as UTF-8 (what the C library's getenv gives there is the ANSI code
// page's, which cannot hold every name a folder may have).
std::optional<std::string> environment_text(const char *name);

} // namespace yut
