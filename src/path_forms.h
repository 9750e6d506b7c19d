// The forms of absolute paths that "watch_paths" accepts, one rule per system; the platform layer
// says which one this system uses (platform/paths.h).
#pragma once
#include <string_view>

namespace yut {

// "/" first; no NUL (a NUL cannot name a file).
bool is_absolute_posix_path(std::string_view text);

// A prefix and a root: a drive letter followed at once by "\" or "/" ("C:\x", "C:/x"), a network
// share ("\\server\share\x", "//server/share"), or an extended-length or device form ("\\?\...",
// "\\.\..."), which imply a root. A drive-relative path ("C:x"), one that begins with a single
// separator ("\x"), a share without its name ("\\server") and a relative path are not absolute;
// nor is text with a NUL.
bool is_absolute_windows_path(std::string_view text);

} // namespace yut
