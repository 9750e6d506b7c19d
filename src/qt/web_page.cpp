/*
 * Serves the embedded front end over the app scheme and keeps pages on it. AssetScheme answers
 * each request with serve_asset, using the store and the CSP it was given. Page sends every
 * navigation through classify_navigation: an allowed address loads, OpenExternal opens in the
 * desktop browser from the main frame, and anything else is dropped.
 */
#include "web_page.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "config.h"
#include "log.h"

namespace yut {

void register_app_scheme() {
  QWebEngineUrlScheme scheme(QByteArray(kAppScheme.data(), kAppScheme.size()));
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                  QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

AssetScheme::AssetScheme(const AssetStore &store, std::string csp, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), store_(store), csp_(std::move(csp)) {}

void AssetScheme::requestStarted(QWebEngineUrlRequestJob *job) {
  const QUrl url = job->requestUrl();
  // Any host other than "localhost" fails as UrlInvalid before the store is asked.
  if (url.host() != "localhost") {
    job->fail(QWebEngineUrlRequestJob::UrlInvalid);
    return;
  }
  auto served = serve_asset(store_, url.path().toStdString(), csp_);
  if (!served) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The buffer is parented to the job, so it is freed with the job.
  auto *buffer = new QBuffer(job);
  buffer->setData(QByteArray(served->body.data(), static_cast<qsizetype>(served->body.size())));
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArray::fromStdString(served->content_type), buffer);
}

bool Page::acceptNavigationRequest(const QUrl &url, NavigationType, bool main_frame) {
  const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
  const Navigation action = classify_navigation(text);
  if (throwaway_) {
    // A probe made by createWindow is deleted after its first decision. An external address it was
    // sent to still opens, but an app address is refused so that no third window shows the front
    // end.
    deleteLater();
    if (action == Navigation::Allow) {
      return false; // our pages only live in the two windows
    }
  }
  switch (action) {
  case Navigation::Allow:
    return true;
  case Navigation::OpenExternal:
    if (main_frame && !QDesktopServices::openUrl(url)) {
      log_fail_msg("opener.open_url", "could not open " + text);
    }
    return false;
  case Navigation::Refuse:
    return false;
  }
  // Reached only for a value outside the enum.
  return false;
}

// A page asked for a new window (a link with a target): the address goes through the same rule
// in a throwaway page that never shows.
QWebEnginePage *Page::createWindow(WebWindowType) {
  auto *probe = new Page(profile(), this);
  probe->throwaway_ = true;
  return probe;
}

} // namespace yut
