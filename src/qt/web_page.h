// The pages: served from the compiled-in front end over the app scheme, never navigated away.
#pragma once
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>

#include "assets.h"

namespace yut {

// Registers the app scheme; must run before the application object exists.
void register_app_scheme();

// Answers requests of the app scheme from the embedded files.
class AssetScheme : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
public:
  AssetScheme(const AssetStore &store, std::string csp, QObject *parent);
  void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
  const AssetStore &store_;
  std::string csp_;
};

// A page that stays on the app origin: an https address it is sent to opens in the browser,
// anything else is refused.
class Page : public QWebEnginePage {
  Q_OBJECT
public:
  using QWebEnginePage::QWebEnginePage;

protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool main_frame) override;
  QWebEnginePage *createWindow(WebWindowType type) override;

private:
  bool throwaway_ = false; // made for a new-window request: decides once, then goes
};

} // namespace yut
