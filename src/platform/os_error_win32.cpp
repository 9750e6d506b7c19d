// System error texts on Windows: FormatMessage's text for the error code, in the user's language
// as the system chooses it, without its trailing line end.
#include "platform/os_error.h"

#include <windows.h>

#include "platform/wide_win32.h"

namespace yut {

std::string os_error_text(int code) {
  wchar_t *buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) {
    ::LocalFree(buffer);
  }
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  const std::string message = text.empty() ? "Unknown error" : from_wide(text);
  return message + " (os error " + std::to_string(code) + ")";
}

std::string os_error_text(const std::error_code &code) {
  // The standard library reports Windows' own codes in the system category; generic (errno)
  // codes have no system text here, so they keep the library's message.
  if (code.category() == std::system_category()) {
    return os_error_text(code.value());
  }
  return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

} // namespace yut
