// One of the two windows: a top-level widget around its web view, built from its configuration.
// Its close, focus and blur are handed to the window-event hook.
#pragma once
#include <QWidget>

#include "config.h"

class QWebEngineView;
class QWebEngineProfile;

namespace yut {

class App;
class Bridge;
class Page;

class ShellWindow : public QWidget {
  Q_OBJECT
public:
  ShellWindow(App &app, const WindowConfig &config, QWebEngineProfile *profile,
              const QString &shim);
  ~ShellWindow() override;

  const QString &label() const { return label_; }
  Bridge *bridge() const { return bridge_; }
  Page *page() const { return page_; }
  // Loads the start page, once; later loads are the page's own.
  void load();

signals:
  // The window was closed for good.
  void gone(const QString &label);

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  App &app_;
  QString label_;
  QWebEngineView *view_ = nullptr;
  Page *page_ = nullptr;
  Bridge *bridge_ = nullptr;
  bool all_workspaces_ = false;
  bool loaded_ = false;
};

} // namespace yut
