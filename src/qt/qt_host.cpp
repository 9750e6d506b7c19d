/*
 * Carries out the host's calls over Qt widgets and the web engine: windows by label, event
 * delivery to pages, geometry, screens, tray, dialogs and opening files and addresses. Calls may
 * come from any thread. Geometry, tray and dialog calls run on the main thread through `on_main`
 * and block their caller until done, while events, timers and exit are posted without waiting.
 * Labels are kept twice: `windows_` for main-thread use and `labels_` under a mutex for checks
 * from other threads, both changed as windows are created, gone or torn down. Events gather per
 * label in the outbox, and one posted sending takes all that piled up.
 */
#include "qt_host.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "bridge.h"
#include "main_thread.h"
#include "names.h"
#include "shell_window.h"
#include "tray.h"
#include "web_page.h"

#include <vector>

namespace yut {

namespace {

// Passes the size explicitly, since a string_view need not end in a null character.
QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A missing resource gives an empty string rather than an error.
QString read_resource(const QString &name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return QString::fromUtf8(file.readAll());
}

constexpr std::chrono::milliseconds kHiddenLoadDelay{1000};

bool on_main_thread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

} // namespace

QtHost::QtHost(const AppContext &context)
    : context_(context), program_(QCoreApplication::applicationFilePath()) {
  // A named profile keeps the pages' local storage between starts.
  profile_ = new QWebEngineProfile(QStringLiteral("yut"), this);
  scheme_ = new AssetScheme(context_.assets, context_.config->csp, this);
  profile_->installUrlSchemeHandler(qs(kAppScheme).toUtf8(), scheme_);
}

QtHost::~QtHost() { teardown(); }

template <class F> auto QtHost::on_main(F work) -> decltype(work()) {
  // Run directly on the main thread, where a blocking queued call to the same thread would
  // deadlock.
  if (on_main_thread()) {
    return work();
  }
  // Optional because the result type need not be default-constructible; the blocking call
  // guarantees it is filled before the read.
  std::optional<decltype(work())> out;
  QMetaObject::invokeMethod(
      this, [&] { out.emplace(work()); }, Qt::BlockingQueuedConnection);
  return std::move(*out);
}

template <class F>
auto QtHost::with_window(std::string_view label, F work)
    -> decltype(work(std::declval<ShellWindow &>())) {
  return on_main([&]() -> decltype(work(std::declval<ShellWindow &>())) {
    // The lookup runs on the main thread as well, where `windows_` is changed, so the window found
    // stays alive while `work` uses it.
    ShellWindow *window = find(label);
    if (window == nullptr) {
      return fail("window not found: " + std::string(label));
    }
    return work(*window);
  });
}

void QtHost::create_windows(App &app) {
  // Kept for the tray's activation handler, which needs the app's popover and clock.
  app_ = &app;
  // The console's address reaches every page with the bridge, as the window's label does.
  const QString console_url =
      QString::fromStdString(nlohmann::json(context_.config->console_url).dump());
  const QString bridge_script = read_resource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                                "\n" +
                                read_resource(QStringLiteral(":/yut/shim.js"))
                                    .replace(QStringLiteral("__YUT_CONSOLE_URL__"), console_url);
  ShellWindow *first = nullptr;
  std::vector<QPointer<ShellWindow>> hidden;
  for (const WindowConfig &config : context_.config->windows) {
    auto *window = new ShellWindow(app, config, profile_, bridge_script);
    const QString label = window->label();
    windows_[label] = window;
    {
      std::lock_guard lock(labels_mutex_);
      labels_.insert(label.toStdString());
    }
    // The outbox learns which event names this window's page listens to.
    connect(window->bridge(), &Bridge::listensTo, this,
            [this, label](const std::set<std::string, std::less<>> &names) {
              outbox_.set_heard(label.toStdString(), names);
            });
    connect(window, &ShellWindow::gone, this, [this](const QString &gone) {
      {
        // The label goes first, so other threads stop addressing the window before it is deleted.
        std::lock_guard lock(labels_mutex_);
        labels_.erase(gone.toStdString());
      }
      if (auto found = windows_.find(gone); found != windows_.end()) {
        if (found->second) {
          // `deleteLater` rather than `delete`, since the signal comes from the window itself.
          found->second->deleteLater();
        }
        windows_.erase(found);
      }
    });
    if (config.visible) {
      window->load();
      window->show();
      first = first != nullptr ? first : window;
    } else {
      hidden.push_back(window);
    }
  }
  // Hidden windows load a while after the first visible page has: the pages share one renderer
  // thread, and a hidden page loading beside the first screen's render held the agent list back
  // by a fifth on a two-core machine. A hidden window shown before then loads as it shows.
  auto load_hidden = [hidden] {
    for (const auto &window : hidden) {
      if (window) {
        window->load();
      }
    }
  };
  // With no visible window, nothing to wait for: hidden pages load at once.
  if (first == nullptr) {
    load_hidden();
    return;
  }
  // Shared so the handler can disconnect itself: only the first page's first load arms the timer.
  // Example: if it finishes at time t, hidden pages start loading at t plus 1000 ms, and later
  // reloads start nothing.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(first->page(), &QWebEnginePage::loadFinished, this, [once, load_hidden](bool) {
    QObject::disconnect(*once);
    QTimer::singleShot(kHiddenLoadDelay, load_hidden);
  });
}

void QtHost::release_profile() {
  // Deleted here rather than as the host's child, since the host itself is never deleted at exit.
  delete profile_;
  profile_ = nullptr;
}

void QtHost::teardown() {
  tray_.reset();
  menu_.reset();
  // Windows already deleted leave null QPointers, and deleting null does nothing.
  for (auto &[label, window] : windows_) {
    delete window.data();
  }
  windows_.clear();
  // Cleared too, so other threads find no window from here on.
  std::lock_guard lock(labels_mutex_);
  labels_.clear();
}

ShellWindow *QtHost::find(std::string_view label) const {
  const auto found = windows_.find(qs(label));
  return found == windows_.end() ? nullptr : found->second.data();
}

void QtHost::post_event(const std::string &label, OutgoingEvent event) {
  // `put` reports true only for the first event since the last sending. Example: three events
  // queued before the main loop runs post one sending, and it delivers all three.
  if (!outbox_.put(label, std::move(event))) {
    return; // a sending is already on its way and takes this event too
  }
  post_to_main([this, label] { send_events(label); });
}

void QtHost::send_events(const std::string &label) {
  // Taken even when the window is gone, so events for a closed window are dropped rather than
  // kept.
  std::vector<OutgoingEvent> events = outbox_.take(label);
  ShellWindow *window = find(label);
  if (window == nullptr || events.empty()) {
    return;
  }
  // A single event goes out with its own fields; several are packed into messages by
  // `event_messages`.
  if (events.size() == 1) {
    const OutgoingEvent &event = events.front();
    emit window->bridge()->event(qs(event.name), qs(event.payload), qs(event.target));
    return;
  }
  for (const std::string &message : event_messages(events)) {
    emit window->bridge()->events(qs(message));
  }
}

Result<void> QtHost::emit_all(std::string_view event, const nlohmann::json &payload) {
  // The replace handler substitutes invalid UTF-8 instead of throwing from `dump`.
  const std::string text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(labels_mutex_);
  for (const auto &label : labels_) {
    // A broadcast event is marked for any target; `emit_to` marks it with the window's label.
    post_event(label, {std::string(event), text, "any"});
  }
  return {};
}

Result<void> QtHost::emit_to(std::string_view window, std::string_view event,
                             const nlohmann::json &payload) {
  {
    std::lock_guard lock(labels_mutex_);
    // Checked under the lock but posted after it: a window gone in between just has its events
    // dropped in `send_events`.
    if (!labels_.contains(window)) {
      return fail("window not found: " + std::string(window));
    }
  }
  post_event(std::string(window),
             {std::string(event),
              payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              std::string(window)});
  return {};
}

bool QtHost::has_window(std::string_view window) {
  // Answered from `labels_`, without a trip to the main thread.
  std::lock_guard lock(labels_mutex_);
  return labels_.contains(window);
}

Result<bool> QtHost::is_visible(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<bool> { return w.isVisible(); });
}

Result<void> QtHost::unminimize(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    if (w.isMinimized()) {
      w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    }
    return {};
  });
}

Result<void> QtHost::show(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    w.show();
    return {};
  });
}

Result<void> QtHost::hide(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    w.hide();
    return {};
  });
}

Result<void> QtHost::focus(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    w.raise();
    w.activateWindow();
    return {};
  });
}

Result<double> QtHost::scale_factor(std::string_view window) {
  return with_window(window,
                     [](ShellWindow &w) -> Result<double> { return w.devicePixelRatioF(); });
}

Result<Size> QtHost::outer_size(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<Size> {
    // Qt sizes are logical; multiplying by the pixel ratio gives physical pixels. Example: an 800
    // by 600 frame at ratio 1.5 reports 1200 by 900.
    const double s = w.devicePixelRatioF();
    // The frame includes the window's decorations; `inner_size` below does not.
    const QRect frame = w.frameGeometry();
    return Size{frame.width() * s, frame.height() * s};
  });
}

Result<Size> QtHost::inner_size(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<Size> {
    const double s = w.devicePixelRatioF();
    return Size{w.width() * s, w.height() * s};
  });
}

Result<void> QtHost::set_inner_size(std::string_view window, Size logical) {
  return with_window(window, [&](ShellWindow &w) -> Result<void> {
    // Taken in logical units and rounded to whole pixels.
    w.resize(static_cast<int>(std::lround(logical.width)),
             static_cast<int>(std::lround(logical.height)));
    return {};
  });
}

Result<Point> QtHost::outer_position(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<Point> {
    const double s = w.devicePixelRatioF();
    const QPoint at = w.frameGeometry().topLeft();
    return Point{at.x() * s, at.y() * s};
  });
}

Result<void> QtHost::move_to(std::string_view window, long x, long y) {
  return with_window(window, [&](ShellWindow &w) -> Result<void> {
    const double s = w.devicePixelRatioF();
    // Physical coordinates are divided by the ratio. Example: x of 1500 at ratio 1.5 moves the
    // window to logical 1000.
    w.move(static_cast<int>(std::lround(static_cast<double>(x) / s)),
           static_cast<int>(std::lround(static_cast<double>(y) / s)));
    return {};
  });
}

Result<void> QtHost::toggle_maximize(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    if (w.isMaximized()) {
      w.showNormal();
    } else {
      w.showMaximized();
    }
    return {};
  });
}

Result<void> QtHost::start_dragging(std::string_view window) {
  return with_window(window, [](ShellWindow &w) -> Result<void> {
    QWindow *handle = w.windowHandle();
    // No native handle yet, or a window system that refuses, reports failure instead of doing
    // nothing.
    if (handle == nullptr || !handle->startSystemMove()) {
      return fail("the window system cannot move this window");
    }
    return {};
  });
}

Result<std::optional<Rect>> QtHost::work_area_at(Point point) {
  return on_main([&]() -> Result<std::optional<Rect>> {
    for (QScreen *screen : QGuiApplication::screens()) {
      // Each screen is scaled by its own ratio, and the test is half-open, so a point on the
      // shared edge of two screens belongs to the right or lower one.
      const double s = screen->devicePixelRatio();
      const QRect bounds = screen->geometry();
      if (point.x >= bounds.x() * s && point.x < (bounds.x() + bounds.width()) * s &&
          point.y >= bounds.y() * s && point.y < (bounds.y() + bounds.height()) * s) {
        const QRect area = screen->availableGeometry();
        return Rect{area.x() * s, area.y() * s, area.width() * s, area.height() * s};
      }
    }
    // A point on no screen is an empty answer, not an error.
    return std::optional<Rect>{};
  });
}

std::optional<Point> QtHost::pointer_position() {
  return on_main([]() -> std::optional<Point> {
    const QPoint at = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(at);
    // A pointer outside every screen has no ratio to scale by, so no position is given.
    if (screen == nullptr) {
      return std::nullopt;
    }
    const double s = screen->devicePixelRatio();
    return Point{at.x() * s, at.y() * s};
  });
}

bool QtHost::has_notification_area() {
  return on_main([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
}

Result<void> QtHost::build_tray(const TrayLayout &request) {
  return on_main([&]() -> Result<void> {
    const QIcon icon(QStringLiteral(":/yut/icons/32x32.png"));
    if (icon.isNull()) {
      return fail("the tray image cannot be decoded");
    }
    // Building again replaces the earlier menu and tray, which the unique pointers delete.
    menu_ = std::make_unique<QMenu>();
    for (const TrayMenuEntry &entry : request.menu) {
      if (entry.separator()) {
        menu_->addSeparator();
        continue;
      }
      QAction *action = menu_->addAction(qs(entry.label));
      // The id is copied into the handler so the layout entry need not outlive the menu.
      const std::string id = entry.id;
      connect(action, &QAction::triggered, this, [this, id] { handle_menu_event(*this, id); });
    }
    tray_ = std::make_unique<QSystemTrayIcon>(icon);
    tray_->setObjectName(qs(request.id));
    tray_->setToolTip(qs(request.tooltip));
    // The menu opens on a right click only; Qt shows it for the context reason.
    tray_->setContextMenu(menu_.get());
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              TrayEvent event;
              const QRect at = tray_->geometry();
              event.rect = IconRect{true, Point{double(at.x()), double(at.y())},
                                    Size{double(at.width()), double(at.height())}};
              // Trigger keeps the event's default kind and button; every other reason, a right
              // click included, counts as the right button.
              switch (reason) {
              case QSystemTrayIcon::Trigger:
                break;
              case QSystemTrayIcon::DoubleClick:
                event.kind = TrayEvent::Kind::DoubleClick;
                break;
              case QSystemTrayIcon::MiddleClick:
                event.button = MouseButton::Middle;
                break;
              default:
                event.button = MouseButton::Right;
                break;
              }
              // Activations before `create_windows` has set `app_`, or with no popover, are
              // ignored.
              if (app_ != nullptr) {
                if (auto popover = app_->popover()) {
                  on_tray_icon_event(*this, *popover, event, app_->now());
                }
              }
            });
    // Without a notification area yet the icon waits for one; that is not a failure.
    tray_->show();
    return {};
  });
}

Result<std::vector<std::string>> QtHost::open_dialog(std::string_view window,
                                                     const DialogRequest &request) {
  return with_window(window, [&](ShellWindow &w) -> Result<std::vector<std::string>> {
    const QString title = request.title ? QString::fromStdString(*request.title) : QString();
    QStringList chosen;
    if (request.directory) {
      const QString folder = QFileDialog::getExistingDirectory(&w, title);
      // A cancelled dialog yields an empty list, not an error.
      if (!folder.isEmpty()) {
        chosen << folder;
      }
    } else if (request.multiple) {
      chosen = QFileDialog::getOpenFileNames(&w, title);
    } else if (const QString file = QFileDialog::getOpenFileName(&w, title); !file.isEmpty()) {
      chosen << file;
    }
    std::vector<std::string> out;
    for (const QString &path : chosen) {
      out.push_back(path.toStdString());
    }
    return out;
  });
}

Result<void> QtHost::open_url(std::string_view url) {
  return on_main([&]() -> Result<void> {
    if (!QDesktopServices::openUrl(QUrl(qs(url)))) {
      return fail("could not open " + std::string(url));
    }
    return {};
  });
}

Result<void> QtHost::reveal_item(std::string_view path) {
  return on_main([&]() -> Result<void> {
    const QFileInfo info(qs(path));
    if (!info.exists()) {
      return fail("no such file: " + std::string(path));
    }
    // Asks a file manager over the session bus to show the item selected, blocking the main thread
    // up to 3000 ms for the answer.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // `ShowItems` takes the items as a list of file URLs plus a startup id string, left empty.
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (answer.type() == QDBusMessage::ReplyMessage) {
      return {};
    }
    // No file manager on the bus: open the folder that holds it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()))) {
      return fail("could not reveal " + std::string(path));
    }
    return {};
  });
}

Result<void> QtHost::relaunch() {
  // Runs on the calling thread without a main-thread hop and starts `program_` with no arguments,
  // detached from this process.
  if (!QProcess::startDetached(program_, {})) {
    return fail("could not start " + program_.toStdString());
  }
  return {};
}

void QtHost::run_later(std::chrono::milliseconds delay, std::function<void()> work) {
  // The timer is started on the main thread with the host as its context; once posting is closed,
  // the work is dropped.
  post_to_main([this, delay, work = std::move(work)] { QTimer::singleShot(delay, this, work); });
}

void QtHost::exit(int code) {
  // Posted rather than called, so the loop exits from the main thread whichever thread asks.
  post_to_main([code] { QCoreApplication::exit(code); });
}

} // namespace yut
