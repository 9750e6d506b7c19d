/*
 * Holds the application's shared states and runs start-up and window events. App keeps the host, a
 * clock and the states registered by set-up under one mutex; each getter hands back a copy of the
 * shared pointer, or nullptr before registration. setup_app works in a fixed order: data folder,
 * UTF-8 check, log, Installation with its background check, Popover, watch, tray, then the
 * notification-area watch. handle_window_event sends close, focus and blur events to quitting or
 * hiding, a watch refresh or hiding the popover.
 */
#include "app.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "installation.h"
#include "log.h"
#include "names.h"
#include "platform/thread.h"
#include "pool.h"
#include "text.h"
#include "tray.h"
#include "update/updater.h"
#include "watch.h"

namespace yut {

App::App(Host &host, Clock clock) : host_(host), clock_(std::move(clock)) {}

App::~App() = default;

// The copy taken under the lock stays valid even if manage replaces the state afterwards.
std::shared_ptr<Installation> App::installation() const {
  std::lock_guard lock(mutex_);
  return installation_;
}

std::shared_ptr<Popover> App::popover() const {
  std::lock_guard lock(mutex_);
  return popover_;
}

std::shared_ptr<Watch> App::watch() const {
  std::lock_guard lock(mutex_);
  return watch_;
}

std::shared_ptr<Updater> App::updater() const {
  std::lock_guard lock(mutex_);
  return updater_;
}

void App::manage(std::shared_ptr<Updater> updater) {
  std::lock_guard lock(mutex_);
  updater_ = std::move(updater);
}

AreaState App::notification_area() const {
  std::lock_guard lock(mutex_);
  return notification_area_;
}

void App::set_notification_area(AreaState state) {
  std::lock_guard lock(mutex_);
  notification_area_ = state;
}

void App::manage(std::shared_ptr<Installation> installation) {
  std::lock_guard lock(mutex_);
  installation_ = std::move(installation);
}

void App::manage(std::shared_ptr<Popover> popover) {
  std::lock_guard lock(mutex_);
  popover_ = std::move(popover);
}

void App::manage(std::shared_ptr<Watch> watch) {
  std::lock_guard lock(mutex_);
  watch_ = std::move(watch);
}

Result<AppContext> build_context(std::span<const EmbeddedAsset> assets) {
  const AppConfig &config = app_config();
  if (auto valid = validate_config(config); !valid) {
    return fail(valid.error());
  }
  AppContext context{&config, AssetStore(assets)};
  if (context.assets.find("/index.html") == nullptr) {
    return fail("the front end has no start page \"/index.html\"");
  }
  return context;
}

void fatal(std::string_view message) {
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // No destructors: threads of the pool may still be running children.
  std::_Exit(kFatalExitCode);
}

AppContext build_context_on_thread(std::span<const EmbeddedAsset> assets) {
  std::optional<AppContext> built;
  auto started = run_on_thread(kContextStackBytes, [&] {
    auto context = build_context(assets);
    if (!context) {
      fatal("the application context failed during its creation: " + context.error());
    }
    built = std::move(*context);
  });
  if (!started) {
    fatal("unable to create thread with 8MiB stack");
  }
  // built is always set here: a failed build has already ended the process through fatal, and the
  // header says the thread is waited for.
  return std::move(*built);
}

namespace {

// The wait for a notification area is over.
void settle_notification_area(App &app) {
  Host &host = app.host();
  // area_after_wait combines what set-up recorded with whether an area exists now.
  const AreaState state = area_after_wait(app.notification_area(), host.has_notification_area());
  app.set_notification_area(state);
  if (state != AreaState::Missing) {
    return;
  }
  log_fail_msg("tray.area",
               "no notification area for the tray icon: closing the main window quits");
  // A main window closed during the wait was hidden, and nothing else can bring it back.
  if (!host.is_visible(names().windows.main).value_or(true)) {
    quit_app(host, "window");
  }
}

void watch_notification_area(App &app) {
  const bool present = app.host().has_notification_area();
  app.set_notification_area(area_at_setup(present));
  if (!present) {
    // The delayed call holds app by reference, so App must outlive it.
    app.host().run_later(kAreaWait, [&app] { settle_notification_area(app); });
  }
}

} // namespace

Result<void> setup_app(App &app, const std::optional<std::filesystem::path> &home,
                       const std::optional<std::filesystem::path> &resource_dir) {
  auto data = data_home(home);
  if (!data) {
    return fail(data.error());
  }
  // Records and events carry the folder as text; one that is not text cannot be reported.
  if (const std::string bytes = data->string(); decode_utf8_lossy(bytes) != bytes) {
    return fail("the data folder is not valid UTF-8: " + decode_utf8_lossy(bytes));
  }
  init_log(*data);

  std::optional<std::filesystem::path> bundled;
  if (resource_dir) {
    bundled = find_bundled_program(*resource_dir);
  }
  // The Installation is registered before the job starts, so ensure_core_job finds it through
  // app.installation().
  app.manage(std::make_shared<Installation>(*data, bundled));
  spawn_blocking([&app] { ensure_core_job(app); });

  app.manage(std::make_shared<Popover>());

  // A watch that fails to start is logged and set-up carries on; the app then has no Watch, and
  // focus events skip the refresh.
  if (auto watch = start_watch(app.host(), *data)) {
    app.manage(std::shared_ptr<Watch>(std::move(*watch)));
  } else {
    log_fail("watch.start", watch.error());
  }

  // A tray failure returns at once. The states registered above stay in place, and the
  // notification-area watch is never started.
  if (auto built = build_tray(app.host(), choose_tray_language()); !built) {
    return built;
  }
  watch_notification_area(app);
  return {};
}

void ensure_core_job(App &app) {
  // Before registration there is nothing to check. The outcome is discarded here because
  // ensure_core logs it.
  if (auto installation = app.installation()) {
    (void)ensure_core(*installation);
  }
}

bool handle_window_event(App &app, std::string_view window, WindowEvent event) {
  const Names &table = names();
  const bool main = window == table.windows.main;
  const bool popover = window == table.windows.popover;
  switch (event) {
  case WindowEvent::CloseRequested:
    // With a notification area present, closing only hides the window, so the tray can bring it
    // back.
    if (main && close_quits(app.notification_area(), app.host().has_notification_area())) {
      quit_app(app.host(), "window");
    } else if (main) {
      log_err("window.main.hide", app.host().hide(window));
    }
    // True for the main window in both branches, because the hook hides it or quits itself. Other
    // windows close normally.
    return main;
  case WindowEvent::Focused:
    if (main) {
      if (auto watch = app.watch()) {
        refresh_on_focus(*watch);
      }
    }
    return false;
  case WindowEvent::Blurred:
    if (popover) {
      if (auto state = app.popover()) {
        // The current instant from the App's clock is passed to the popover's blur handling.
        hide_popover_on_blur(app.host(), *state, app.now());
      }
    }
    return false;
  case WindowEvent::Other:
    return false;
  }
  return false;
}

} // namespace yut
