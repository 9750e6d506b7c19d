/*
 * Fetches one https address at a time on a thread of the downloader's own and blocks the calling
 * thread until the outcome is known. `fetch` queues the request onto that thread, where a
 * `Transfer` takes the reply. The transfer checks scheme and status once, hands each chunk to the
 * caller's handlers and restarts a stall timer on each non-empty chunk. Whichever comes first of
 * stall, overall timeout, a handler's refusal, a network error or a normal finish ends the
 * transfer. Ending fulfils the promise that `fetch` is waiting on.
 */
#include "https_downloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <future>
#include <memory>

#include "config.h"

namespace yut {

namespace {

// One transfer, on the downloader's thread: ends once, with the outcome handed to the caller.
class Transfer : public QObject {
public:
  Transfer(QNetworkReply *reply, const FetchLimits &limits, const FetchHandlers &handlers,
           std::promise<std::expected<void, FetchError>> &done)
      : reply_(reply), handlers_(handlers), done_(done) {
    // Parenting the reply to the transfer makes the transfer's `deleteLater` in `end` delete the
    // reply too, since the manager does not delete replies itself.
    reply_->setParent(this);
    stall_.setSingleShot(true);
    stall_.setInterval(limits.stall);
    connect(&stall_, &QTimer::timeout, this, [this] {
      end(std::unexpected(FetchError{FetchError::Kind::Stalled, {}}));
    });
    // Started at once, so a server that never sends a byte ends as Stalled after `limits.stall`.
    stall_.start();
    // Without a total limit there is no overall deadline, only the stall timer.
    if (limits.total) {
      total_.setSingleShot(true);
      total_.setInterval(*limits.total);
      connect(&total_, &QTimer::timeout, this, [this] {
        end(std::unexpected(FetchError{FetchError::Kind::Timeout, {}}));
      });
      total_.start();
    }
    connect(reply_, &QNetworkReply::readyRead, this, [this] { take(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
  }

private:
  // Checks the answer once its headers are in: status 200 over https, and its announced length.
  bool begin() {
    // `begin` is reached from both `take` and `finished`; `started_` makes the checks and
    // `handlers_.started` run once per transfer.
    if (started_) {
      return true;
    }
    started_ = true;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl url = reply_->url();
    // `reply_->url()` is the address the reply reports, which after a redirect is not the one
    // requested.
    if (url.scheme() != QStringLiteral("https")) {
      return refuse("the release server sent the request to an address that is not https: " +
                    url.toString().toStdString());
    }
    if (status != 200) {
      return refuse("the release server answered HTTP " + std::to_string(status) + " for " +
                    url.toString().toStdString());
    }
    std::optional<std::uint64_t> length;
    const QVariant header = reply_->header(QNetworkRequest::ContentLengthHeader);
    // With no Content-Length header the handler is told nullopt rather than a length of zero.
    if (header.isValid()) {
      length = header.toULongLong();
    }
    if (auto accepted = handlers_.started(length); !accepted) {
      return refuse(accepted.error());
    }
    return true;
  }

  void take() {
    if (ended_ || !begin()) {
      return;
    }
    const QByteArray bytes = reply_->readAll();
    // A `readyRead` may yield nothing; only real bytes count as progress and restart the stall
    // timer.
    if (bytes.isEmpty()) {
      return;
    }
    stall_.start();
    if (auto accepted = handlers_.received(std::string_view(bytes.constData(), bytes.size()));
        !accepted) {
      refuse(accepted.error());
    }
  }

  void finished() {
    if (ended_) {
      return;
    }
    // An HTTP error status such as 404 also sets a reply error; `begin` then refuses with that
    // status, so the caller sees Refused naming it rather than a bare Failed.
    if (reply_->error() != QNetworkReply::NoError) {
      const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      if (status != 0 && status != 200) {
        begin(); // names the status
        return;
      }
      end(std::unexpected(
          FetchError{FetchError::Kind::Failed, reply_->errorString().toStdString()}));
      return;
    }
    // Drains whatever body is left; `begin` again covers an answer with an empty body, where no
    // `readyRead` came.
    take();
    if (!ended_ && begin()) {
      end({});
    }
  }

  bool refuse(std::string text) {
    end(std::unexpected(FetchError{FetchError::Kind::Refused, std::move(text)}));
    return false;
  }

  void end(std::expected<void, FetchError> outcome) {
    // The first outcome wins; later timer, signal or refusal calls return here.
    if (ended_) {
      return;
    }
    ended_ = true;
    stall_.stop();
    total_.stop();
    // `abort` can emit `finished`; disconnecting first keeps this transfer from hearing it.
    reply_->disconnect(this);
    reply_->abort();
    deleteLater();
    // Set last: once the value is set, `fetch` returns and the promise and handlers these
    // references point to are gone.
    done_.set_value(std::move(outcome));
  }

  QNetworkReply *reply_;
  // Both references point at locals of `fetch`, valid only until `done_` is set.
  const FetchHandlers &handlers_;
  std::promise<std::expected<void, FetchError>> &done_;
  QTimer stall_;
  QTimer total_;
  bool started_ = false;
  bool ended_ = false;
};

} // namespace

// Reading certificates loads the TLS back end; without any to read, that waits for the first
// download rather than taking milliseconds of the GUI thread while the first page loads.
HttpsDownloader::HttpsDownloader(const QByteArray &extra_ca_pem)
    : extra_ca_(extra_ca_pem.isEmpty() ? QList<QSslCertificate>{}
                                       : QSslCertificate::fromData(extra_ca_pem, QSsl::Pem)) {
  // Work queued on `context_` runs on `thread_`; it is deleted when the thread finishes, taking
  // the manager, its child, with it.
  context_ = new QObject;
  context_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
  thread_.setObjectName(QStringLiteral("yut-updater-network"));
  thread_.start();
}

HttpsDownloader::~HttpsDownloader() {
  // Quitting and waiting lets the finished signal delete `context_` on its own thread before the
  // members go.
  thread_.quit();
  thread_.wait();
}

std::expected<void, FetchError> HttpsDownloader::fetch(const std::string &url,
                                                       const FetchLimits &limits,
                                                       const FetchHandlers &handlers) {
  if (!is_https_url(url)) {
    return std::unexpected(FetchError{FetchError::Kind::Failed, "not an https address: " + url});
  }
  std::promise<std::expected<void, FetchError>> done;
  auto outcome = done.get_future();
  // The lambda captures `fetch`'s locals by reference, which holds because `fetch` waits below
  // until the transfer ends.
  QMetaObject::invokeMethod(
      context_,
      [&] {
        // Created on the first fetch, from within the thread, so the manager belongs to `thread_`.
        if (manager_ == nullptr) {
          manager_ = new QNetworkAccessManager(context_);
          // Replies are owned and deleted by their `Transfer` instead.
          manager_->setAutoDeleteReplies(false);
        }
        QNetworkRequest request(QUrl(QString::fromStdString(url)));
        // This policy refuses a redirect from https to plain http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        // The bytes as stored: announced lengths and signatures are over them.
        request.setRawHeader("Accept-Encoding", "identity");
        // The extra authorities are added on top of the default set, per request.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!extra_ca_.isEmpty()) {
          tls.addCaCertificates(extra_ca_);
        }
        request.setSslConfiguration(tls);
        // Not kept anywhere: the transfer deletes itself when it ends.
        new Transfer(manager_->get(request), limits, handlers, done);
      },
      Qt::QueuedConnection);
  // Blocks the caller until `end` sets the value.
  return outcome.get();
}

} // namespace yut
