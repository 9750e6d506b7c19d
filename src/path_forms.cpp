/*
 * Pure byte checks of absolute path forms, one rule per system, with no file system access.
 */
#include "path_forms.h"

namespace yut {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

} // namespace

bool is_absolute_posix_path(std::string_view text) {
  return !text.empty() && text.front() == '/' && !has_nul(text);
}

bool is_absolute_windows_path(std::string_view text) {
  if (has_nul(text)) {
    return false;
  }
  // A drive letter and colon need a separator next, so "C:x" is false; "C:" alone is too short
  // here and then fails the share check.
  if (text.size() >= 3 && is_ascii_letter(text[0]) && text[1] == ':') {
    return is_separator(text[2]);
  }
  if (text.size() < 2 || !is_separator(text[0]) || !is_separator(text[1])) {
    return false;
  }
  const std::string_view rest = text.substr(2);
  // Extended-length ("\\?\"; its separators must be backslashes) and device ("\\.\") forms.
  if (text.starts_with("\\\\?\\") ||
      (rest.size() >= 2 && rest[0] == '.' && is_separator(rest[1]))) {
    return true;
  }
  // A share: a server name, a separator, a share name.
  std::size_t server_end = 0;
  while (server_end < rest.size() && !is_separator(rest[server_end])) {
    ++server_end;
  }
  // No server name ("\\\x" gives server_end 0) or nothing after the server's separator
  // ("\\server\") is not a share.
  if (server_end == 0 || server_end + 1 >= rest.size()) {
    return false;
  }
  // A second separator right after the server leaves the share name empty; "//server/share" gives
  // server_end 6 and rest[7] 's', so true.
  return !is_separator(rest[server_end + 1]);
}

} // namespace yut
