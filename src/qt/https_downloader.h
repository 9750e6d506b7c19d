// The updater's HTTPS over Qt Network. Transfers run on a thread of their own; `fetch` blocks
// its caller (a job of the blocking pool) until the transfer has ended.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QThread>

#include "update/download.h"

class QNetworkAccessManager;

namespace yut {

class HttpsDownloader : public Downloader {
public:
  // `extra_ca_pem`: certificate authorities trusted beside the system's (PEM text; empty: none).
  explicit HttpsDownloader(const QByteArray &extra_ca_pem);
  ~HttpsDownloader() override;
  HttpsDownloader(const HttpsDownloader &) = delete;
  HttpsDownloader &operator=(const HttpsDownloader &) = delete;

  std::expected<void, FetchError> fetch(const std::string &url, const FetchLimits &limits,
                                        const FetchHandlers &handlers) override;

private:
  QThread thread_;
  QObject *context_ = nullptr; // lives on thread_
  QNetworkAccessManager *manager_ = nullptr;
  QList<QSslCertificate> extra_ca_;
};

} // namespace yut
