/*
 * Answers paths.h on Windows: the shell's known profile folder with USERPROFILE as fallback gives
 * the home folder, the process token's elevation means superuser rights, and the module file name,
 * read into a growing buffer, gives the executable's folder.
 */
#include "platform/paths.h"

#include <windows.h>

#include <shlobj.h>

#include "path_forms.h"
#include "platform/os_error.h"

namespace yut {

std::optional<std::filesystem::path> home_dir() {
  wchar_t *profile = nullptr;
  std::optional<std::filesystem::path> home;
  // The returned string is freed below whether the lookup succeeded or not, since CoTaskMemFree
  // accepts null.
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &profile)) &&
      profile != nullptr && *profile != L'\0') {
    home = std::filesystem::path(profile);
  }
  ::CoTaskMemFree(profile);
  if (!home) {
    if (const wchar_t *value = ::_wgetenv(L"USERPROFILE"); value != nullptr && *value != L'\0') {
      home = std::filesystem::path(value);
    }
  }
  return home;
}

bool is_superuser() {
  HANDLE token = nullptr;
  // A token that cannot be opened counts as not elevated.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return false;
  }
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
      elevation.TokenIsElevated != 0;
  ::CloseHandle(token);
  return elevated;
}

Result<std::filesystem::path> executable_dir() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return fail("locate the executable: " + os_error_text(static_cast<int>(::GetLastError())));
    }
    // A length equal to the buffer size means the name was cut short: 260 characters back from a
    // 260-wide buffer doubles it to 520 and asks again.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool is_absolute_path_text(std::string_view text) { return is_absolute_windows_path(text); }

} // namespace yut
