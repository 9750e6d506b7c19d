/*
 * Routes each page call by its command name. dispatch_command handles the application's own
 * commands. dispatch_operation handles the platform operations after checking the calling window's
 * capabilities, and invoke_command tries the two in that order before rejecting the name. Quick
 * commands act on the host and answer on the spot, while companion-program, remembered-overview,
 * watch and updater work goes to run_task, which moves the Call onto the blocking pool and answers
 * from there. Every path answers each call once, with JSON text or an error message.
 */
#include "commands.h"

#include <algorithm>
#include <utility>

#include "command_args.h"
#include "installation.h"
#include "invoke.h"
#include "log.h"
#include "names.h"
#include "platform/paths.h"
#include "pool.h"
#include "remembered.h"
#include "tray.h"
#include "update/updater.h"
#include "watch.h"

namespace yut {

namespace {

constexpr std::string_view kNull = "null";

// The literal null is the reply of commands that have no result to return.
void answer_null(Call &call) { call.respond(std::string(kNull)); }

// A missing state is refused like a bad argument: the call cannot run.
std::string state_missing(std::string_view command, std::string_view state) {
  return "state not managed for command `" + std::string(command) + "`: " + std::string(state);
}

// Runs `job` on the blocking pool and answers with its outcome; the call owns nothing shared.
template <class F> void run_task(App &app, Call &call, F job) {
  // The Call is moved into the job, so the caller's copy must not be used after run_task returns.
  // Any exception the job throws becomes a failure text, so the page still gets an answer.
  spawn_blocking([&app, call = std::move(call), job = std::move(job)]() mutable {
    Result<std::string> reply = fail("command ended without an answer");
    try {
      reply = job(app, call);
    } catch (...) {
      reply = fail(blocking_failure_text(std::current_exception()));
    }
    call.respond(std::move(reply));
  });
}

Result<std::string> yut_task(App &app, const Call &call, bool stream) {
  auto installation = app.installation();
  if (!installation) {
    return fail(state_missing(call.command, "Installation"));
  }
  // Both command names run against the same installation; only the way the request is read differs
  // for the streaming one.
  auto request = stream ? read_stream_request(call.window, call.args)
                        : read_call_request(call.window, call.args);
  if (!request) {
    return fail(request.error());
  }
  return reply_text(guarded_run(app.host(), *installation, *request));
}

Result<std::string> remembered_task(App &app, const Call &call) {
  auto installation = app.installation();
  if (!installation) {
    return fail(state_missing(call.command, "Installation"));
  }
  auto overview = remembered_overview_command(*installation);
  if (!overview) {
    return fail(overview.error());
  }
  // Compact output, with invalid UTF-8 replaced instead of making dump throw.
  return overview->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<std::string> watch_paths_task(App &app, const Call &call) {
  CommandArgs reader(call.command, call.args);
  auto paths = reader.strings("paths");
  if (!paths) {
    return fail(paths.error());
  }
  auto watch = app.watch();
  if (auto done = watch_paths(watch.get(), *paths); !done) {
    return fail(done.error());
  }
  return std::string(kNull);
}

// Check and install; the download's events go to the installing window only.
Result<std::string> updater_task(App &app, const Call &call) {
  auto updater = app.updater();
  if (!updater) {
    return fail(state_missing(call.command, "Updater"));
  }
  const CommandArgs reader(call.command, call.args);
  if (call.command == names().operations.updaterCheck) {
    auto timeout = reader.optional_count("timeoutMs");
    // The argument's error, if any, is carried as the check's failure, so the single test below
    // covers both.
    auto found = timeout ? updater->check(check_limit(*timeout)) : fail(timeout.error());
    if (!found) {
      return fail(found.error());
    }
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // Any command other than the check is the install, the only other updater name
  // dispatch_operation routes here.
  auto id = reader.value("id");
  if (!id) {
    return fail(id.error());
  }
  Host &host = app.host();
  // The callback keeps its own copy of the window label and sends each progress event only to that
  // window; a failed emit is only logged.
  const std::string window = call.window;
  auto done = updater->install(*id, [&host, window](const nlohmann::json &event) {
    log_err("update.progress", host.emit_to(window, names().events.updateProgress, event));
  });
  return done ? Result<std::string>(std::string(kNull)) : fail(done.error());
}

void reply_paths(Call &call, bool multiple, const Result<std::vector<std::string>> &chosen) {
  if (!chosen) {
    call.respond(fail(chosen.error()));
    return;
  }
  // The reply is null unless its shape matches the request. Multiple gives an array only when at
  // least one path came back, and single gives a string only for exactly one path, so an empty
  // result answers null.
  nlohmann::json reply = nullptr;
  if (multiple && !chosen->empty()) {
    reply = *chosen;
  } else if (!multiple && chosen->size() == 1) {
    reply = chosen->front();
  }
  call.respond(reply.dump());
}

void reply_done(Call &call, const Result<void> &done) {
  if (done) {
    answer_null(call);
  } else {
    call.respond(fail(done.error()));
  }
}

} // namespace

bool dispatch_command(App &app, Call &call) {
  const Commands &commands = names().commands;
  const std::string &name = call.command;
  const CommandArgs reader(name, call.args);
  // Each branch either answers the call itself or passes it to run_task. Returning true tells
  // invoke_command the name was handled, even when the answer is a refusal.
  if (name == commands.yut || name == commands.yutStream) {
    const bool stream = name == commands.yutStream;
    run_task(app, call, [stream](App &a, const Call &c) { return yut_task(a, c, stream); });
  } else if (name == commands.watchPaths) {
    run_task(app, call, watch_paths_task);
  } else if (name == commands.rememberedOverview) {
    run_task(app, call, remembered_task);
  } else if (name == commands.showMain) {
    show_main(app.host(), reader.optional_value("navigation"));
    answer_null(call);
  } else if (name == commands.hidePopover) {
    hide_popover(app.host());
    answer_null(call);
  } else if (name == commands.sizePopover) {
    // The height is read before the popover state, so a bad argument is reported even when no
    // popover exists.
    auto height = reader.number("height");
    if (!height) {
      call.respond(fail(height.error()));
      return true;
    }
    auto popover = app.popover();
    if (!popover) {
      call.respond(fail(state_missing(name, "Popover")));
      return true;
    }
    size_popover(app.host(), *popover, *height);
    answer_null(call);
  } else if (name == commands.log) {
    auto what = reader.string("what");
    // detail is read only when what succeeded; otherwise it carries what's error, and the single
    // check below reports whichever failure came first.
    auto detail = what ? reader.value("detail") : fail(what.error());
    if (!detail) {
      call.respond(fail(detail.error()));
      return true;
    }
    log_ui(*what, *detail);
    answer_null(call);
  } else if (name == commands.quit) {
    quit_app(app.host(), "interface");
    answer_null(call);
  } else {
    return false;
  }
  return true;
}

bool dispatch_operation(App &app, Call &call) {
  const Operations &op = names().operations;
  const std::string &name = call.command;
  const std::string *known[] = {
      &op.dialogOpen,     &op.openerOpenUrl,        &op.openerRevealItem,
      &op.pathHomeDir,    &op.processRelaunch,      &op.updaterCheck,
      &op.updaterInstall, &op.windowToggleMaximize, &op.windowStartDragging};
  // Names outside the nine-entry list return false without a capability check, so invoke_command
  // can report them as not found.
  if (std::ranges::none_of(known, [&name](const std::string *entry) { return *entry == name; })) {
    return false;
  }
  // A known operation from a window that lacks the capability is refused before any argument is
  // read.
  if (auto allowed = check_operation(app_config(), call.window, name); !allowed) {
    call.respond(fail(allowed.error()));
    return true;
  }
  Host &host = app.host();
  CommandArgs reader(name, call.args);
  if (name == op.dialogOpen) {
    auto directory = reader.flag("directory");
    // The three reads are chained, each carrying the earlier error, so the first bad key is the
    // one reported.
    auto multiple = directory ? reader.flag("multiple") : fail(directory.error());
    auto title = multiple ? reader.optional_string("title") : fail(multiple.error());
    if (!title) {
      call.respond(fail(title.error()));
      return true;
    }
    reply_paths(call, *multiple, host.open_dialog(call.window, {*directory, *multiple, *title}));
  } else if (name == op.openerOpenUrl) {
    auto url = reader.string("url");
    if (!url) {
      call.respond(fail(url.error()));
    } else if (!is_https_url(*url)) {
      call.respond(fail("refusing to open a non-https address: " + *url));
    } else {
      reply_done(call, host.open_url(*url));
    }
  } else if (name == op.openerRevealItem) {
    auto path = reader.string("path");
    reply_done(call, path ? host.reveal_item(*path) : Result<void>(fail(path.error())));
  } else if (name == op.pathHomeDir) {
    auto home = home_dir();
    // The home directory is sent as a JSON string, quoted and escaped by the encoder.
    call.respond(home ? Result<std::string>(nlohmann::json(home->string()).dump())
                      : fail("the home directory is unknown"));
  } else if (name == op.processRelaunch) {
    auto started = host.relaunch();
    // The answer is sent before exit, so the page receives the relaunch's success; a failed
    // relaunch keeps this process running.
    reply_done(call, started);
    if (started) {
      host.exit(0);
    }
  } else if (name == op.updaterCheck || name == op.updaterInstall) {
    run_task(app, call, updater_task);
  } else if (name == op.windowToggleMaximize) {
    reply_done(call, host.toggle_maximize(call.window));
  } else {
    // Only windowStartDragging reaches here, since every other name in the known list has a branch
    // above.
    reply_done(call, host.start_dragging(call.window));
  }
  return true;
}

void invoke_command(App &app, Call call) {
  if (dispatch_command(app, call) || dispatch_operation(app, call)) {
    return;
  }
  call.respond(fail("command " + call.command + " not found"));
}

} // namespace yut
