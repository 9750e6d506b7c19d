// The operating system's text for an error number, the way the shell shows system errors:
// the system's message followed by " (os error N)", e.g. "Permission denied (os error 13)".
#pragma once
#include <string>
#include <system_error>

namespace yut {

std::string os_error_text(int code);

// The same text for an error code from the standard library: os_error_text for system and
// generic errors, the code's own message otherwise.
std::string os_error_text(const std::error_code &code);

} // namespace yut
