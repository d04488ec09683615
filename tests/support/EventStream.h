#pragma once

#include "HttpMessage.h"
#include "WaitUntil.h"

#include <QByteArray>
#include <QList>

#include <boost/json/value.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::testing {

// One server-sent event. Empty fields are left out; data holding line breaks becomes several
// "data:" lines.
struct SseEvent {
    QByteArray event;
    QByteArray id;
    QByteArray data;
    std::optional<int> retry;
};

namespace detail {
struct StreamOp {
    enum Kind { Write, Close, Break } kind = Write;
    QByteArray bytes;
};

// The queue between a stream and one connected client's connection thread.
struct StreamSubscriber {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<StreamOp> ops;

    void push(StreamOp op);
    std::optional<StreamOp> next(std::chrono::milliseconds timeout);
};
} // namespace detail

// A "text/event-stream" that the test drives. A route answers with Response::eventStream(stream);
// every client that connects is held open until the test closes or breaks the stream. What is sent
// goes to the clients connected at that moment (nothing is kept for later clients, except the
// greeting). Safe to use from any thread.
class EventStream {
  public:
    // "data: <compact JSON>" and a blank line, to every connected client; returns how many got it.
    int send(const boost::json::value& data);
    // "data: " lines carrying `data` as it is (split at line breaks) and a blank line.
    int sendData(const QByteArray& data);
    int sendEvent(const SseEvent& event);
    // ": text" and a line break: a comment, which clients ignore.
    int sendComment(const QByteArray& text);
    // Bytes exactly as given, for malformed or partial lines.
    int sendRaw(const QByteArray& bytes);
    // Ends every connected client's stream cleanly (the last chunk) and closes the connection.
    int close();
    // Drops every connected client's connection mid-stream: in the middle of a chunk, part of it
    // sent (ending no line), and never the last chunk.
    int breakConnection();

    // Later connections are answered with this instead of a stream (401, 403, 404, 500, ...).
    void refuse(int status, const QString& error = QStringLiteral("Refused"));
    void refuse(Response response);
    // Later connections get the stream again.
    void accept();
    // Bytes written to every client right after it connects (a "hello" event, for example).
    void setGreeting(QByteArray bytes);

    int connectedCount() const;             // clients connected right now
    int connectionCount() const;            // clients that ever got the stream
    int refusedCount() const;               // connections answered with the refusal
    QList<Request> connectRequests() const; // the requests of the clients that got the stream

    // Waits (pumping the caller's event loop) until at least `count` clients are connected.
    bool waitForClient(int count = 1, std::chrono::milliseconds timeout = kDefaultWait) const;
    // Waits until at least `total` clients ever got the stream (counts reconnections).
    bool waitForConnections(int total, std::chrono::milliseconds timeout = kDefaultWait) const;
    // Waits until no client is connected.
    bool waitForNoClient(std::chrono::milliseconds timeout = kDefaultWait) const;
    bool waitForRefusals(int count, std::chrono::milliseconds timeout = kDefaultWait) const;

    // Used by the server's connection threads.
    std::optional<Response> takeRefusal();
    std::shared_ptr<detail::StreamSubscriber> attach(const Request& request);
    void detach(const std::shared_ptr<detail::StreamSubscriber>& subscriber);

  private:
    int broadcast(detail::StreamOp op);

    mutable std::mutex m_mutex;
    QList<std::shared_ptr<detail::StreamSubscriber>> m_subscribers;
    QList<Request> m_requests;
    std::optional<Response> m_refusal;
    QByteArray m_greeting;
    int m_refused = 0;
};

} // namespace tarvik::testing
