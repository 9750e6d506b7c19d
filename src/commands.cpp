#include "commands.h"

#include <utility>

#include "command_args.h"
#include "core.h"
#include "invoke.h"
#include "log.h"
#include "platform/paths.h"
#include "pool.h"
#include "remembered.h"
#include "tray.h"
#include "watch.h"

namespace yut {

namespace {

constexpr std::string_view kNull = "null";

const nlohmann::json *find_key(const nlohmann::json &args, std::string_view key) {
  if (!args.is_object()) {
    return nullptr;
  }
  const auto found = args.find(key);
  return found == args.end() ? nullptr : &*found;
}

std::string refusal(std::string_view command, std::string_view key, std::string_view reason) {
  return CommandArgs(command, nlohmann::json::object()).refusal(key, reason);
}

void answer_null(Call &call) { call.respond(std::string(kNull)); }

// A missing state is refused like a bad argument: the call cannot run.
std::string state_missing(std::string_view command, std::string_view state) {
  return "state not managed for command `" + std::string(command) + "`: " + std::string(state);
}

template <class J> Result<std::string> as_text(const Result<J> &reply) {
  if (!reply) {
    return fail(reply.error());
  }
  return reply->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Runs `job` on the blocking pool and answers with its outcome; the call owns nothing shared.
template <class F> void run_task(App &app, Call &call, F job) {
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
  auto core = app.core();
  if (!core) {
    return fail(state_missing(call.command, "Core"));
  }
  return as_text(stream ? yut_stream_command(app.host(), *core, call.window, call.args)
                        : yut_command(app.host(), *core, call.window, call.args));
}

Result<std::string> remembered_task(App &app, const Call &call) {
  auto core = app.core();
  if (!core) {
    return fail(state_missing(call.command, "Core"));
  }
  return as_text(remembered_overview_command(*core));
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

void reply_paths(Call &call, bool multiple, const Result<std::vector<std::string>> &chosen) {
  if (!chosen) {
    call.respond(fail(chosen.error()));
    return;
  }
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

Result<double> read_number(std::string_view command, const nlohmann::json &args,
                           std::string_view key) {
  const auto *value = find_key(args, key);
  if (value == nullptr) {
    return fail(refusal(command, key, "missing required key"));
  }
  if (!value->is_number()) {
    return fail(refusal(command, key, "expected a number"));
  }
  return value->get<double>();
}

Result<nlohmann::json> read_value(std::string_view command, const nlohmann::json &args,
                                  std::string_view key) {
  const auto *value = find_key(args, key);
  if (value == nullptr) {
    return fail(refusal(command, key, "missing required key"));
  }
  return *value;
}

std::optional<nlohmann::json> read_optional_value(const nlohmann::json &args,
                                                  std::string_view key) {
  const auto *value = find_key(args, key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  return *value;
}

Result<bool> read_flag(std::string_view command, const nlohmann::json &args, std::string_view key) {
  const auto *value = find_key(args, key);
  if (value == nullptr || value->is_null()) {
    return false;
  }
  if (!value->is_boolean()) {
    return fail(refusal(command, key, "expected a boolean or null"));
  }
  return value->get<bool>();
}

bool dispatch_command(App &app, Call &call) {
  const std::string &name = call.command;
  if (name == "yut" || name == "yut_stream") {
    const bool stream = name == "yut_stream";
    run_task(app, call, [stream](App &a, const Call &c) { return yut_task(a, c, stream); });
  } else if (name == "watch_paths") {
    run_task(app, call, watch_paths_task);
  } else if (name == "remembered_overview") {
    run_task(app, call, remembered_task);
  } else if (name == "show_main") {
    show_main(app.host(), read_optional_value(call.args, "navigation"));
    answer_null(call);
  } else if (name == "hide_popover") {
    hide_popover(app.host());
    answer_null(call);
  } else if (name == "size_popover") {
    auto height = read_number(name, call.args, "height");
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
  } else if (name == "log_event") {
    auto what = CommandArgs(name, call.args).string("what");
    auto detail = what ? read_value(name, call.args, "detail") : fail(what.error());
    if (!detail) {
      call.respond(fail(detail.error()));
      return true;
    }
    log_ui(*what, *detail);
    answer_null(call);
  } else if (name == "quit") {
    quit_app(app.host(), "interface");
    answer_null(call);
  } else {
    return false;
  }
  return true;
}

bool dispatch_operation(App &app, Call &call) {
  static constexpr std::string_view kOperations[] = {
      "dialog.open",     "opener.open_url",        "opener.reveal_item",
      "path.home_dir",   "process.relaunch",       "updater.check",
      "updater.install", "window.toggle_maximize", "window.start_dragging"};
  const std::string &name = call.command;
  if (std::ranges::find(kOperations, name) == std::end(kOperations)) {
    return false;
  }
  if (auto allowed = check_operation(app_config(), call.window, name); !allowed) {
    call.respond(fail(allowed.error()));
    return true;
  }
  Host &host = app.host();
  CommandArgs reader(name, call.args);
  if (name == "dialog.open") {
    auto directory = read_flag(name, call.args, "directory");
    auto multiple = directory ? read_flag(name, call.args, "multiple") : fail(directory.error());
    auto title = multiple ? reader.optional_string("title") : fail(multiple.error());
    if (!title) {
      call.respond(fail(title.error()));
      return true;
    }
    reply_paths(call, *multiple, host.open_dialog(call.window, {*directory, *multiple, *title}));
  } else if (name == "opener.open_url") {
    auto url = reader.string("url");
    if (!url) {
      call.respond(fail(url.error()));
    } else if (!is_https_url(*url)) {
      call.respond(fail("refusing to open a non-https address: " + *url));
    } else {
      reply_done(call, host.open_url(*url));
    }
  } else if (name == "opener.reveal_item") {
    auto path = reader.string("path");
    reply_done(call, path ? host.reveal_item(*path) : Result<void>(fail(path.error())));
  } else if (name == "path.home_dir") {
    auto home = home_dir();
    call.respond(home ? Result<std::string>(nlohmann::json(home->string()).dump())
                      : fail("the home directory is unknown"));
  } else if (name == "process.relaunch") {
    auto started = host.relaunch();
    reply_done(call, started);
    if (started) {
      host.exit(0);
    }
  } else if (name == "updater.check" || name == "updater.install") {
    call.respond(fail("the updater is not part of this build"));
  } else if (name == "window.toggle_maximize") {
    reply_done(call, host.toggle_maximize(call.window));
  } else {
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
