/*
 * Downloads a logo as a coroutine that ends with the body or with none. The size cap and the
 * owner's destruction both work by aborting the reply, so those endings resume the same await as a
 * normal finish and are told apart after it.
 */
#include "settings/design/LogoFetch.h"

#include "api/ReplyHandling.h"
#include "model/async/Signals.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

QCoro::Task<std::optional<QByteArray>> fetchLogoData(QObject* owner, QNetworkAccessManager& network,
                                                     QString address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) || url.host().isEmpty())
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setTransferTimeout(60000);
    QPointer<QNetworkReply> reply = network.get(request);
    // A logo larger than this is no logo for a brand.
    const auto tooLarge = api::abortPast(reply.data(), 32 * 1024 * 1024);
    // Nobody is left to read a logo whose page went.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, reply.data(), [raw = reply.data()] {
            if (!raw->isFinished())
                api::abortLater(raw);
        });
    auto finished = model::signalOrGone(reply.data(), &QNetworkReply::finished);
    co_await finished;
    if (!reply)
        co_return std::nullopt; // gone with its network manager
    reply->deleteLater();
    // An abort also finishes the reply, and a capped download may already carry a status of 200,
    // so this flag is tested before the status.
    if (*tooLarge)
        co_return std::nullopt;
    // Without an HTTP response the attribute is invalid and toInt gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400 || (reply->error() != QNetworkReply::NoError && status == 0))
        co_return std::nullopt;
    co_return reply->readAll();
}

} // namespace tarvik::settings::design
