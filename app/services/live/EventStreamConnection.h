#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace tarvik::services::live {

// One server-sent-event connection with a network manager of its own, read one line at a time as
// the bytes arrive. The reader pulls: next() gives the answer's status first, then each line
// (without its line break), then the end. Nothing is buffered beyond what the network layer holds.
//
// A connection that receives nothing for `idleLimit` fails, and no connection lasts longer than
// `totalLimit`; both end it with an error, never as a clean end, and so does a line longer than
// kMaxLineBytes.
class EventStreamConnection {
  public:
    // The longest line a stream may send. A longer one (or one that never ends) fails the
    // connection, which its owner then opens again after its back-off.
    static constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;

    struct Limits {
        std::chrono::milliseconds idleLimit{std::chrono::seconds(300)};
        std::chrono::milliseconds totalLimit{std::chrono::hours(1)};
    };

    struct Step {
        enum class Kind {
            status, // the answer's headers arrived: `status` holds the HTTP status
            line,   // one line of the body
            end,    // the stream is over: clean, failed (`error`), cancelled, or no HTTP answer
        };
        Kind kind = Kind::end;
        int status = 0;
        QByteArray line;
        std::optional<QString> error; // for end: why it failed; absent for a clean end
        bool cancelled = false;       // for end: cancel() was called
        bool notHttp = false;         // for end: the answer carried no HTTP status
    };

    explicit EventStreamConnection(const QNetworkRequest& request);
    EventStreamConnection(const QNetworkRequest& request, Limits limits);
    ~EventStreamConnection();
    EventStreamConnection(const EventStreamConnection&) = delete;
    EventStreamConnection& operator=(const EventStreamConnection&) = delete;

    // The next step. One reader at a time; after `end` every call gives `end` again.
    QCoro::Task<Step> next();
    // Ends the connection; a pending or later next() gives `end` with `cancelled`. Any thread that
    // owns the connection (the GUI thread); safe to call more than once.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

  private:
    struct Wake {
        EventStreamConnection* connection;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { connection->m_waiter = h; }
        void await_resume() const noexcept {}
    };

    std::optional<Step> take();
    Step lineTooLong();
    void wake();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTimer> m_totalTimer;
    std::coroutine_handle<> m_waiter;
    bool m_responded = false;
    bool m_ended = false;
    bool m_cancelled = false;
    bool m_timedOut = false;
};

// The wait between connection attempts after `failures` failures in a row: 1, 2, 4, 8, 16 seconds,
// then 30 seconds from the fifth failure on.
std::chrono::seconds reconnectDelay(int failures);

} // namespace tarvik::services::live
