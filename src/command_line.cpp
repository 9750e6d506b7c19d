#include "command_line.h"

namespace yut {

std::string quote_argument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quotation mark follows them: then each one is doubled,
    // and the mark itself escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // Before the closing mark, trailing backslashes are doubled so that it stays a closing mark.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string command_line(std::string_view program, const std::vector<std::string> &args) {
  std::string line = "\"";
  line += program;
  line += '"';
  for (const auto &arg : args) {
    line += ' ';
    line += quote_argument(arg);
  }
  return line;
}

} // namespace yut
