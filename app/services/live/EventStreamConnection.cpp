#include "EventStreamConnection.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace tarvik::services::live {

EventStreamConnection::EventStreamConnection(const QNetworkRequest& request)
    : EventStreamConnection(request, Limits{}) {}

EventStreamConnection::EventStreamConnection(const QNetworkRequest& request, Limits limits)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_totalTimer(std::make_unique<QTimer>()) {
    QNetworkRequest r(request);
    r.setTransferTimeout(static_cast<int>(limits.idleLimit.count()));
    // Streams are never cached, and a redirect must not carry the bearer token elsewhere.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->get(r);
    // The network layer holds no more than two longest lines: past the longest without a line
    // break the line is too long, and reading stops until the reader has looked.
    m_reply->setReadBufferSize(2 * kMaxLineBytes);
    // Each signal only wakes the reader; the reader looks at the reply itself, so a reader that
    // ends the connection while being woken never returns into a handler that touches it.
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, [this] { wake(); });
    QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { wake(); });
    QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { wake(); });
    m_totalTimer->setSingleShot(true);
    QObject::connect(m_totalTimer.get(), &QTimer::timeout, m_totalTimer.get(), [this] {
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
    m_totalTimer->start(limits.totalLimit);
}

EventStreamConnection::~EventStreamConnection() {
    m_totalTimer->stop();
    if (m_reply) {
        m_reply->disconnect();
        // A reply that has reported its error already (a refusal's status) is only deleted: a second
        // abort would report a second error.
        if (!m_reply->isFinished() && m_reply->error() == QNetworkReply::NoError)
            m_reply->abort();
        m_reply->deleteLater();
    }
    // The manager goes once the event loop has let go of the reply.
    m_network.release()->deleteLater();
}

void EventStreamConnection::wake() {
    // The reader resumes from the event loop, never inside a signal of the reply: a reader that
    // ends the connection then never deletes the reply while the reply is still emitting. Posted to
    // an object of this connection, so nothing runs once the connection is gone.
    QMetaObject::invokeMethod(
        m_totalTimer.get(),
        [this] {
            if (auto h = std::exchange(m_waiter, {}))
                h.resume();
        },
        Qt::QueuedConnection);
}

void EventStreamConnection::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_totalTimer->stop();
    if (m_reply && !m_reply->isFinished())
        m_reply->abort(); // finished() wakes the reader
    else
        wake();
}

std::optional<EventStreamConnection::Step> EventStreamConnection::take() {
    using Kind = Step::Kind;
    if (m_ended || !m_reply)
        return Step{Kind::end, 0, {}, {}, m_cancelled, false};
    if (m_cancelled) {
        m_ended = true;
        return Step{Kind::end, 0, {}, {}, true, false};
    }
    QNetworkReply& reply = *m_reply;
    if (!m_responded) {
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            m_responded = true;
            return Step{Kind::status, status.toInt(), {}, {}, false, false};
        }
        if (!reply.isFinished())
            return std::nullopt;
        m_ended = true;
        if (reply.error() != QNetworkReply::NoError)
            return Step{Kind::end, 0, {}, reply.errorString(), false, false};
        return Step{Kind::end, 0, {}, {}, false, true};
    }
    if (reply.canReadLine()) {
        // At most the longest line with its CR LF: what comes back without its line break is the
        // start of a longer one.
        QByteArray line = reply.readLine(kMaxLineBytes + 3);
        if (!line.endsWith('\n'))
            return lineTooLong();
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxLineBytes)
            return lineTooLong();
        return Step{Kind::line, 0, std::move(line), {}, false, false};
    }
    if (reply.bytesAvailable() > kMaxLineBytes)
        return lineTooLong();
    if (!reply.isFinished())
        return std::nullopt;
    m_ended = true;
    // A stream that ends inside a line was cut off: a server ends its stream after a whole line.
    // The network layer reports a connection dropped in the middle of the body as a clean end at
    // times (reading in steps, as the bounded buffer makes it, it can take the close for the end),
    // so the bytes left are all there is to tell.
    if (reply.bytesAvailable() > 0 && reply.error() == QNetworkReply::NoError)
        return Step{Kind::end, 0, {}, QStringLiteral("The stream ended inside a line"), false, false};
    if (m_timedOut)
        return Step{Kind::end, 0, {}, QStringLiteral("The stream reached its time limit"), false, false};
    if (reply.error() != QNetworkReply::NoError)
        return Step{Kind::end, 0, {}, reply.errorString(), false, false};
    return Step{Kind::end, 0, {}, {}, false, false};
}

EventStreamConnection::Step EventStreamConnection::lineTooLong() {
    m_ended = true;
    m_totalTimer->stop();
    if (m_reply && !m_reply->isFinished()) {
        m_reply->disconnect();
        m_reply->abort();
    }
    return Step{
        Step::Kind::end, 0,    {}, QStringLiteral("A line of the stream passed %1 bytes").arg(kMaxLineBytes),
        false,           false};
}

QCoro::Task<EventStreamConnection::Step> EventStreamConnection::next() {
    for (;;) {
        if (auto step = take())
            co_return std::move(*step);
        Wake wake{this};
        co_await wake;
    }
}

std::chrono::seconds reconnectDelay(int failures) {
    const int exponent = std::clamp(failures, 0, 5);
    return std::chrono::seconds(std::min(1 << exponent, 30));
}

} // namespace tarvik::services::live
