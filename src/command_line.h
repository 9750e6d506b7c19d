// The Windows command line of a child: a program receives one text and the C runtime splits it
// into arguments, so each argument is quoted such that the split gives it back unchanged.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace yut {

// One argument as the C runtime's splitting reads it back: unchanged when it is not empty and
// holds no space, tab, line feed, vertical tab or quotation mark; otherwise in quotation marks,
// with every quotation mark and the backslashes before one, or before the closing mark, escaped.
std::string quote_argument(std::string_view arg);

// The whole line: the program in quotation marks (a path cannot hold one, and the runtime reads
// the program's name without escapes), then each argument quoted, joined by spaces.
std::string command_line(std::string_view program, const std::vector<std::string> &args);

} // namespace yut
