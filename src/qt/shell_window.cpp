#include "shell_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <xcb/xcb.h>

#include "app.h"
#include "bridge.h"
#include "web_page.h"

namespace yut {

namespace {

Qt::WindowFlags flags_for(const WindowConfig &config) {
  Qt::WindowFlags flags = Qt::Window;
  if (config.skip_taskbar) {
    flags = Qt::Tool; // a tool window stays out of the task bar
  }
  if (!config.decorations) {
    flags |= Qt::FramelessWindowHint;
  }
  if (config.always_on_top) {
    flags |= Qt::WindowStaysOnTopHint;
  }
  return flags;
}

// Shows the window on every workspace: X11's desktop number "all" (0xFFFFFFFF), set before the
// window is first mapped. Other window systems keep their default.
void show_on_all_workspaces(QWidget &window) {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;
  }
  xcb_connection_t *connection = x11->connection();
  constexpr std::string_view name = "_NET_WM_DESKTOP";
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (atom == nullptr) {
    return;
  }
  const std::uint32_t all = 0xFFFFFFFF;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      atom->atom, XCB_ATOM_CARDINAL, 32, 1, &all);
  std::free(atom);
}

} // namespace

ShellWindow::ShellWindow(App &app, const WindowConfig &config, QWebEngineProfile *profile,
                         const QString &shim)
    : QWidget(nullptr, flags_for(config)), app_(app), label_(QString::fromStdString(config.label)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromStdString(config.title));
  resize(static_cast<int>(config.width), static_cast<int>(config.height));
  if (config.min_width && config.min_height) {
    setMinimumSize(static_cast<int>(*config.min_width), static_cast<int>(*config.min_height));
  }
  if (!config.resizable) {
    // The user cannot resize it; the shell still sets its height.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  }

  all_workspaces_ = config.visible_on_all_workspaces;

  page_ = new Page(profile, this);
  bridge_ = new Bridge(app, label_, this);
  auto *channel = new QWebChannel(page_);
  channel->registerObject(QStringLiteral("shell"), bridge_);
  page_->setWebChannel(channel);

  QWebEngineScript script;
  script.setName(QStringLiteral("yut-bridge"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  const QString quoted = QString::fromStdString(nlohmann::json(config.label).dump());
  script.setSourceCode(QString(shim).replace(QStringLiteral("__YUT_WINDOW_LABEL__"), quoted));
  page_->scripts().insert(script);

  // A page's window.close() is a close request like the title bar's: the hook decides.
  connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
  // Only our own origin may call the shell, and write the clipboard (the diagnostics report).
  connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
    const bool own = classify_navigation(url.toString().toStdString()) == Navigation::Allow;
    bridge_->set_trusted(own);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, own);
  });

  view_ = new QWebEngineView(this);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

ShellWindow::~ShellWindow() {
  // The page must go before its view and the profile.
  view_->setPage(nullptr);
  delete page_;
}

void ShellWindow::load() {
  if (loaded_) {
    return;
  }
  loaded_ = true;
  page_->load(QUrl(QString::fromUtf8(kAppOrigin.data(), static_cast<qsizetype>(kAppOrigin.size())) +
                   "/index.html"));
}

bool ShellWindow::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) {
    handle_window_event(app_, label_.toStdString(), WindowEvent::Focused);
  } else if (event->type() == QEvent::WindowDeactivate) {
    handle_window_event(app_, label_.toStdString(), WindowEvent::Blurred);
  }
  return QWidget::event(event);
}

// Before each mapping: the window system may have reset the property since the last one. A
// window shown before its page was asked for loads it now.
void ShellWindow::showEvent(QShowEvent *event) {
  if (all_workspaces_) {
    show_on_all_workspaces(*this);
  }
  load();
  QWidget::showEvent(event);
}

void ShellWindow::closeEvent(QCloseEvent *event) {
  if (handle_window_event(app_, label_.toStdString(), WindowEvent::CloseRequested)) {
    event->ignore();
    return;
  }
  event->accept();
  emit gone(label_);
}

} // namespace yut
