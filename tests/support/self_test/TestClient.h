/*
 * Turns a QNetworkReply into a plain TestReply that outlives it: a test passes
 * nam.get(makeRequest(...)) to finishReply and reads the returned value.
 */
#pragma once

// A blocking wrapper over QNetworkAccessManager for the fixture's own tests: runs the caller's event
// loop until the reply finishes.

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tarvik::testing {

struct TestReply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Ignores case, as HTTP header names do, and returns the first match. A missing header and an
    // empty one look the same.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
};

// Takes ownership: the reply is deleted on return and must not be used afterwards. On a timeout
// the result has status 0 and TimeoutError.
inline TestReply finishReply(QNetworkReply* reply, int timeoutMs = 5000) {
    std::unique_ptr<QNetworkReply> owner(reply);
    // A finished reply does not emit finished again, so waiting for it would use up the whole
    // timeout.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    TestReply out;
    if (!reply->isFinished()) {
        reply->abort();
        out.error = QNetworkReply::TimeoutError;
        return out;
    }
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    out.body = reply->readAll();
    out.headers = reply->rawHeaderPairs();
    return out;
}

inline QNetworkRequest makeRequest(const QUrl& url, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    return request;
}

} // namespace tarvik::testing
