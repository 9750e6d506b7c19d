// The command table: the nine commands the pages invoke by name, plus the shell's own platform
// operations, each allowed per window by the configuration's capabilities. Five commands run at
// once on the main thread; the four that run the companion program or touch files run as jobs on
// the blocking pool and answer when they finish.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app.h"
#include "result.h"

namespace yut {

// One call from a page. `respond` gets the reply's JSON text, or the rejection's text; it is
// called exactly once, on any thread.
struct Call {
  std::string command;
  nlohmann::json args;
  std::string window;
  std::function<void(Result<std::string>)> respond;
};

// The application's nine commands; false (and `call` untouched) for any other name.
bool dispatch_command(App &app, Call &call);

// The shell's platform operations ("dialog.open", "opener.open_url", ...): checked against the
// calling window's capabilities first; false for a name that is not one of them.
bool dispatch_operation(App &app, Call &call);

// Both of the above, then the not-found rejection "command <name> not found".
void invoke_command(App &app, Call call);

} // namespace yut
