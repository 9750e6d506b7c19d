// The user's interface languages on Windows, as the system lists them ("zh-CN", "en-US").
#include "platform/locale.h"

#include <windows.h>

#include "platform/wide_win32.h"

namespace yut {

std::vector<std::string> preferred_languages() {
  std::vector<std::string> out;
  ULONG count = 0;
  ULONG size = 0;
  if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring names(size, L'\0');
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
      // A list of NUL-ended names, ended by one more NUL.
      for (const wchar_t *name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        out.push_back(from_wide(name));
      }
    }
  }
  return out;
}

} // namespace yut
