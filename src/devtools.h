// Who may attach to the pages' DevTools protocol: a listener on 127.0.0.1 at the port that
// YUT_DEVTOOLS_PORT names, and nothing without it. The web engine also opens the protocol for an
// inherited QTWEBENGINE_REMOTE_DEBUGGING (on any address it names) and for Chromium's own
// switches; start-up clears both so that only this rule decides.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

// The engine's listen address "127.0.0.1:<port>" for the variable's value; nullopt when it is
// unset (nullptr) or empty. Error: "YUT_DEVTOOLS_PORT is not a port number: <value>" for anything
// but decimal digits naming 1 to 65535.
Result<std::optional<std::string>> devtools_listen_address(const char *port);

// Chromium's switches (separated by spaces, as the engine splits them) without the
// remote-debugging ones ("--remote-debugging-port=...", "--remote-debugging-address=...", ...).
std::string without_remote_debugging(std::string_view flags);

} // namespace yut
