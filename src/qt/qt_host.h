// The Host of the core, over Qt: the two windows by label, the tray, dialogs, the opener and the
// event loop. Window work runs on the main thread; calls from other threads are posted there.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "app.h"
#include "event_outbox.h"
#include "host.h"

class QSystemTrayIcon;
class QMenu;
class QWebEngineProfile;

namespace yut {

class ShellWindow;
class AssetScheme;

class QtHost : public QObject, public Host {
  Q_OBJECT
public:
  explicit QtHost(const AppContext &context);
  ~QtHost() override;

  // Creates the windows of the configuration (shown when visible at start) with their pages.
  void create_windows(App &app);
  // Closes the windows and their pages before the profile goes.
  void teardown();
  // Ends the pages' profile, which hands what they stored over to be written; after teardown.
  void release_profile();
  ShellWindow *find(std::string_view label) const;

  Result<void> emit_all(std::string_view event, const nlohmann::json &payload) override;
  Result<void> emit_to(std::string_view window, std::string_view event,
                       const nlohmann::json &payload) override;
  bool has_window(std::string_view window) override;
  Result<bool> is_visible(std::string_view window) override;
  Result<void> unminimize(std::string_view window) override;
  Result<void> show(std::string_view window) override;
  Result<void> hide(std::string_view window) override;
  Result<void> focus(std::string_view window) override;
  Result<double> scale_factor(std::string_view window) override;
  Result<Size> outer_size(std::string_view window) override;
  Result<Size> inner_size(std::string_view window) override;
  Result<void> set_inner_size(std::string_view window, Size logical) override;
  Result<Point> outer_position(std::string_view window) override;
  Result<void> move_to(std::string_view window, long x, long y) override;
  Result<void> toggle_maximize(std::string_view window) override;
  Result<void> start_dragging(std::string_view window) override;
  Result<std::optional<Rect>> work_area_at(Point point) override;
  std::optional<Point> pointer_position() override;
  Result<void> build_tray(const TrayLayout &request) override;
  bool has_notification_area() override;
  Result<std::vector<std::string>> open_dialog(std::string_view window,
                                               const DialogRequest &request) override;
  Result<void> open_url(std::string_view url) override;
  Result<void> reveal_item(std::string_view path) override;
  Result<void> relaunch() override;
  void run_later(std::chrono::milliseconds delay, std::function<void()> work) override;
  void exit(int code) override;

private:
  // Runs `work` on the main thread (at once when already there) and gives its result.
  template <class F> auto on_main(F work) -> decltype(work());
  // Runs `work` with the window, or fails with "window not found: <label>".
  template <class F>
  auto with_window(std::string_view label, F work) -> decltype(work(std::declval<ShellWindow &>()));
  // Queues the event for the window's page; the first event of a gathering arranges one sending
  // on the main thread, which takes every event queued by then.
  void post_event(const std::string &label, OutgoingEvent event);
  void send_events(const std::string &label);

  const AppContext &context_;
  // The executable's path at start: an installed update swaps the folder it names, and
  // relaunching starts what is there now.
  const QString program_;
  App *app_ = nullptr;
  QWebEngineProfile *profile_ = nullptr;
  AssetScheme *scheme_ = nullptr;
  std::map<QString, QPointer<ShellWindow>> windows_;
  mutable std::mutex labels_mutex_; // the labels alive, read from any thread
  std::set<std::string, std::less<>> labels_;
  EventOutbox outbox_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::unique_ptr<QMenu> menu_;
};

} // namespace yut
