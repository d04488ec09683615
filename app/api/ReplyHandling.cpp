#include "ReplyHandling.h"

namespace tarvik::api {

bool isTransportFailure(QNetworkReply::NetworkError error, bool hasStatus) {
    if (error == QNetworkReply::NoError)
        return false;
    if (!hasStatus)
        return true;
    const int code = static_cast<int>(error);
    return code < 200 || error == QNetworkReply::ProtocolFailure;
}

void abortLater(QNetworkReply* reply) {
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

std::shared_ptr<bool> abortPast(QNetworkReply* reply, qint64 maxBytes) {
    auto tooLarge = std::make_shared<bool>(false);
    const auto stop = [reply, tooLarge] {
        if (*tooLarge)
            return;
        *tooLarge = true;
        if (!reply->isFinished())
            abortLater(reply);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop();
    });
    // Every arrival, not the progress signal, which leaves out bytes that come in quick succession;
    // the reply is read only once it has ended, so all that came is still there.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, stop] {
        if (reply->bytesAvailable() > maxBytes)
            stop();
    });
    return tooLarge;
}

} // namespace tarvik::api
