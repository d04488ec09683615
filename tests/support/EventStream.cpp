/*
 * Passes what a test sends on to the clients connected to an event stream. Each client has its own
 * queue: the test's thread adds operations to it through broadcast(), and the client's connection
 * thread takes them out with next() and does the writing. The stream's mutex guards the client
 * list, the recorded requests and the refusal, and each queue has a mutex of its own. Where both
 * are needed, the stream's is taken first.
 */
#include "EventStream.h"

#include <boost/json/serialize.hpp>

namespace tarvik::testing {

namespace detail {
void StreamSubscriber::push(StreamOp op) {
    {
        std::lock_guard lock(mutex);
        ops.push_back(std::move(op));
    }
    // Notified after the lock is released, so the woken thread does not at once block on the
    // mutex.
    cv.notify_all();
}

std::optional<StreamOp> StreamSubscriber::next(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The predicate covers spurious wakeups and operations queued before the wait began. An empty
    // result just means that nothing came in time; the stream is still open.
    if (!cv.wait_for(lock, timeout, [this] { return !ops.empty(); })) {
        return std::nullopt;
    }
    StreamOp op = std::move(ops.front());
    ops.pop_front();
    return op;
}
} // namespace detail

// The count says how many queues took the operation, not how many clients have received the bytes.
int EventStream::broadcast(detail::StreamOp op) {
    std::lock_guard lock(m_mutex);
    for (const auto& subscriber : m_subscribers) {
        subscriber->push(op);
    }
    return static_cast<int>(m_subscribers.size());
}

int EventStream::send(const boost::json::value& data) {
    const std::string text = boost::json::serialize(data);
    return sendData(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

static QByteArray dataLines(const QByteArray& data) {
    QByteArray out;
    // "a\nb" becomes two "data: " lines, and empty data still gives one, since split() then
    // returns a single empty item.
    for (const QByteArray& line : data.split('\n')) {
        out += "data: " + line + "\n";
    }
    return out;
}

int EventStream::sendData(const QByteArray& data) {
    return sendRaw(dataLines(data) + "\n");
}

int EventStream::sendEvent(const SseEvent& event) {
    QByteArray out;
    if (!event.event.isEmpty()) {
        out += "event: " + event.event + "\n";
    }
    if (!event.id.isEmpty()) {
        out += "id: " + event.id + "\n";
    }
    // Tests for presence, not value, so a retry of 0 is sent.
    if (event.retry) {
        out += "retry: " + QByteArray::number(*event.retry) + "\n";
    }
    if (!event.data.isEmpty()) {
        out += dataLines(event.data);
    }
    return sendRaw(out + "\n");
}

int EventStream::sendComment(const QByteArray& text) {
    return sendRaw(": " + text + "\n");
}

int EventStream::sendRaw(const QByteArray& bytes) {
    return broadcast({detail::StreamOp::Write, bytes});
}

// Clients stay counted as connected until their threads reach this operation, after what was
// queued before it; waitForNoClient() waits for that.
int EventStream::close() {
    return broadcast({detail::StreamOp::Close, {}});
}

int EventStream::breakConnection() {
    return broadcast({detail::StreamOp::Break, {}});
}

void EventStream::refuse(int status, const QString& error) {
    refuse(Response::error(status, error));
}

void EventStream::refuse(Response response) {
    std::lock_guard lock(m_mutex);
    m_refusal = std::move(response);
}

void EventStream::accept() {
    std::lock_guard lock(m_mutex);
    m_refusal.reset();
}

void EventStream::setGreeting(QByteArray bytes) {
    std::lock_guard lock(m_mutex);
    m_greeting = std::move(bytes);
}

int EventStream::connectedCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_subscribers.size());
}

int EventStream::connectionCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

int EventStream::refusedCount() const {
    std::lock_guard lock(m_mutex);
    return m_refused;
}

QList<Request> EventStream::connectRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool EventStream::waitForClient(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return connectedCount() >= count; }, timeout);
}

bool EventStream::waitForConnections(int total, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return connectionCount() >= total; }, timeout);
}

bool EventStream::waitForNoClient(std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return connectedCount() == 0; }, timeout);
}

bool EventStream::waitForRefusals(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return refusedCount() >= count; }, timeout);
}

// Hands out a copy: the refusal stays in force for later connections until accept().
std::optional<Response> EventStream::takeRefusal() {
    std::lock_guard lock(m_mutex);
    if (m_refusal) {
        ++m_refused;
    }
    return m_refusal;
}

std::shared_ptr<detail::StreamSubscriber> EventStream::attach(const Request& request) {
    auto subscriber = std::make_shared<detail::StreamSubscriber>();
    std::lock_guard lock(m_mutex);
    // Queued before the subscriber joins the list, so no broadcast can get ahead of the greeting.
    if (!m_greeting.isEmpty()) {
        subscriber->push({detail::StreamOp::Write, m_greeting});
    }
    m_subscribers.append(subscriber);
    m_requests.append(request);
    return subscriber;
}

void EventStream::detach(const std::shared_ptr<detail::StreamSubscriber>& subscriber) {
    std::lock_guard lock(m_mutex);
    // The request stays recorded, so connectionCount() does not drop when a client leaves.
    m_subscribers.removeAll(subscriber);
}

} // namespace tarvik::testing
