#pragma once

#include "HttpMessage.h"
#include "WaitUntil.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::testing {

class FakeServer;

// An object store that takes presigned PUTs: "PUT <prefix>/<key>?X-Tarvik-Signature=..." stores the
// body and its content type and answers 200 with ETag "<md5 of the body>" (quoted). A missing or
// altered signature gets 403, so a client that rewrites the URL it was handed is caught. The route
// keeps the bucket's state alive, so the helper may go before the server.
class StorageBucket {
  public:
    struct Upload {
        QString key;
        QByteArray contentType;
        QByteArray body;
        QByteArray etag;
        Request request;
    };

    explicit StorageBucket(QString prefix = QStringLiteral("/storage"));

    void install(FakeServer& server);
    // The address a workspace server would hand out for uploading `key` (the server must be started).
    QUrl presignedUrl(const QString& key) const;

    QList<Upload> uploads() const;
    std::optional<Upload> upload(const QString& key) const; // the last upload of `key`
    bool waitForUploads(int count, std::chrono::milliseconds timeout = kDefaultWait) const;
    // Answer the next PUT with this instead of storing it.
    void failNext(Response response);

    Response handlePut(const Request& request);

  private:
    struct State;
    std::shared_ptr<State> d; // shared with the installed route, which may outlive this object
};

} // namespace tarvik::testing
