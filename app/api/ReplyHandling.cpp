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

} // namespace tarvik::api
