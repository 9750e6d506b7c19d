// Start-up and the shell's hooks: the application context built on its own thread, the set-up
// step run once when the event loop is ready, the window-event hook, and fatal exits. The GUI
// toolkit's side (creating the loop, the windows and the pages) lives in the Qt adapter, which
// calls these in order.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "assets.h"
#include "config.h"
#include "host.h"
#include "notification_area.h"
#include "result.h"
#include "windows.h"

namespace yut {

class Installation;
class Updater;
class Watch;

inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
inline constexpr int kFatalExitCode = 101;

// The application handle: the host and the states set-up registers, which any thread may look
// up (nullptr until registered).
class App {
public:
  using Clock = std::function<Instant()>;
  explicit App(
      Host &host, Clock clock = [] { return std::chrono::steady_clock::now(); });
  ~App();
  App(const App &) = delete;
  App &operator=(const App &) = delete;

  Host &host() const { return host_; }
  Instant now() const { return clock_(); }

  std::shared_ptr<Installation> installation() const;
  std::shared_ptr<Popover> popover() const;
  std::shared_ptr<Watch> watch() const;
  void manage(std::shared_ptr<Installation> installation);
  std::shared_ptr<Updater> updater() const;
  void manage(std::shared_ptr<Popover> popover);
  void manage(std::shared_ptr<Watch> watch);
  void manage(std::shared_ptr<Updater> updater);

  // What is known of the desktop's notification area; Present until set-up finds none.
  AreaState notification_area() const;
  void set_notification_area(AreaState state);

private:
  Host &host_;
  Clock clock_;
  mutable std::mutex mutex_;
  std::shared_ptr<Installation> installation_;
  std::shared_ptr<Popover> popover_;
  std::shared_ptr<Watch> watch_;
  std::shared_ptr<Updater> updater_;
  AreaState notification_area_ = AreaState::Present;
};

// The configuration and the front end's files the shell serves both windows from.
struct AppContext {
  const AppConfig *config = nullptr;
  AssetStore assets;
};

// Checks the configuration and that the files hold the start page.
Result<AppContext> build_context(std::span<const EmbeddedAsset> assets);

// build_context on a new thread with an 8 MiB stack, waited for. A thread that cannot be created
// and a context that fails are both fatal.
AppContext build_context_on_thread(std::span<const EmbeddedAsset> assets);

// Writes `message` to standard error and ends the process with 101.
[[noreturn]] void fatal(std::string_view message);

// Set-up, once, on the main thread: data folder, log path, the shipped program, `Installation` and
// its installation check, `Popover`, file watching, the tray. `home` is the user's home folder
// (nullopt when unknown), `resource_dir` the executable's folder (nullopt when unknown).
// Fails only when there is no data folder or the tray cannot be built. Without a notification
// area it looks again kAreaWait later; if none has come by then, it logs "tray.area" and closing
// the main window quits from then on (at once when it was closed in the wait).
Result<void> setup_app(App &app, const std::optional<std::filesystem::path> &home,
                       const std::optional<std::filesystem::path> &resource_dir);

// The background job set-up starts: makes the installed program current (logging its outcome).
void ensure_core_job(App &app);

enum class WindowEvent { CloseRequested, Focused, Blurred, Other };

// The window-event hook; true when the event must not go on (a prevented close). Closing the main
// window hides it, or quits (origin "window") where close_quits says so.
bool handle_window_event(App &app, std::string_view window, WindowEvent event);

} // namespace yut
