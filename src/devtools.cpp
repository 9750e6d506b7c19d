/*
 * Turns the YUT_DEVTOOLS_PORT value into a loopback listen address and removes Chromium's
 * remote-debugging switches from a flag string, so that the variable alone can open the DevTools
 * protocol.
 */
#include "devtools.h"

#include <algorithm>
#include <cctype>

#include "text.h"

namespace yut {

Result<std::optional<std::string>> devtools_listen_address(const char *port) {
  if (port == nullptr || *port == '\0') {
    return std::optional<std::string>();
  }
  const std::string_view text(port);
  long number = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
      number = 0;
      break;
    }
    // Any non-digit, as in "12a" or "-5", leaves 0. Clamping at 65536 keeps a long run of digits
    // from overflowing the long and still fails the range check, so "99999" is refused.
    number = std::min(number * 10 + (c - '0'), 65536L);
  }
  if (number < 1 || number > 65535) {
    return fail("YUT_DEVTOOLS_PORT is not a port number: " + std::string(text));
  }
  return std::optional<std::string>("127.0.0.1:" + std::to_string(number));
}

std::string without_remote_debugging(std::string_view flags) {
  std::string out;
  while (!flags.empty()) {
    const std::size_t end = std::min(flags.find(' '), flags.size());
    const std::string_view token = flags.substr(0, end);
    flags.remove_prefix(std::min(end + 1, flags.size()));
    if (token.empty()) {
      continue;
    }
    // Chromium takes a switch after one dash or two, in any case on some systems.
    const std::string name =
        ascii_lower(token.substr(std::min(token.find_first_not_of('-'), token.size())));
    // Only dashed tokens are dropped; a bare value that spells remote-debugging stays.
    if (token.starts_with('-') && name.starts_with("remote-debugging")) {
      continue;
    }
    if (!out.empty()) {
      out += ' ';
    }
    out += token;
  }
  return out;
}

} // namespace yut
