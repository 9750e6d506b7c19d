#include "platform/environment.h"

#include <windows.h>

#include "platform/wide_win32.h"

namespace yut {

std::optional<std::string> environment_text(const char *name) {
  const std::wstring wide_name = to_wide(name);
  ::SetLastError(ERROR_SUCCESS);
  const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) {
    // Not set, or set and empty: only the error tells them apart.
    return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                      : std::optional<std::string>("");
  }
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(wide_name.c_str(), value.data(), size));
  return from_wide(value);
}

} // namespace yut
