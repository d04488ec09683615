#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvik::api {

// What a call expects back, which bounds the size of its reply's body and its whole duration: a
// hostile or broken server can neither fill memory with an endless reply nor hold a call open by
// sending a byte now and then.
enum class ReplyKind {
    standard, // records, lists and answers: 32 MiB, 2 minutes
    scene,    // a scene or an organisation with every cell: 512 MiB, 5 minutes
    file,     // a downloaded file or picture: 64 MiB, 5 minutes
    small,    // a short answer (a status, a link): 1 MiB, 1 minute
};

struct ReplyBounds {
    qint64 maxBodyBytes;
    std::chrono::milliseconds deadline;
};
ReplyBounds replyBounds(ReplyKind kind);

// A request as the client builds it: URL, method, headers in the order they were set, body and the
// time-out (the longest time without progress). Turned into a network request only when it is sent,
// so it can be copied for a retry with its body.
struct APIRequest {
    using Header = QPair<QByteArray, QByteArray>;

    QUrl url;
    QByteArray method; // empty means GET
    QList<Header> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
    // The bounds of the reply: those of its kind unless set here. The deadline counts from the
    // start of each transfer (every redirect and retry has its own).
    ReplyKind kind = ReplyKind::standard;
    std::optional<qint64> maxBodyBytes;
    std::optional<std::chrono::milliseconds> deadline;
    // Called on the GUI thread with the bytes of the body sent so far and the total the transfer
    // expects to send, every time the network layer reports progress.
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;

    QByteArray effectiveMethod() const { return method.isEmpty() ? QByteArrayLiteral("GET") : method; }
    qint64 bodyLimit() const { return maxBodyBytes.value_or(replyBounds(kind).maxBodyBytes); }
    std::chrono::milliseconds totalDeadline() const { return deadline.value_or(replyBounds(kind).deadline); }
    // Sets a header, replacing any header of the same name (names compared without regard to case).
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    std::optional<QByteArray> header(const QByteArray& name) const;
    // Sets the body with "Content-Type: application/json".
    void setJSONBody(QByteArray json);
};

// An HTTP answer: status, the URL that answered (after redirects), headers in order and the body.
struct HTTPReply {
    int status = 0;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name, compared without regard to case.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Which statuses an endpoint takes as success; every other status is a failure.
enum class SuccessStatus {
    ok,              // 200 only
    created,         // 201 only
    anySuccess,      // 200 to 299
    okOrNotModified, // 200 or 304
};

constexpr bool isSuccess(SuccessStatus rule, int status) {
    switch (rule) {
    case SuccessStatus::ok:
        return status == 200;
    case SuccessStatus::created:
        return status == 201;
    case SuccessStatus::anySuccess:
        return status >= 200 && status <= 299;
    case SuccessStatus::okOrNotModified:
        return status == 200 || status == 304;
    }
    return false;
}

} // namespace tarvik::api
