/*
 * Runs the server side of web socket connections: it answers the upgrade, joins client frames into
 * messages and writes the test's frames. serve() occupies its thread from handshake to end;
 * meanwhile the connection is listed in m_open, where the sending calls find the newest one
 * through latest(). The endpoint's m_mutex guards the lists, the close details and the refusal,
 * and is not held during socket calls. Each connection has its own write mutex, which keeps frames
 * whole when the test and the reading thread send at once.
 */
#include "WebSocketEndpoint.h"

#include <QCryptographicHash>

#include <sys/socket.h>

#include <cerrno>

namespace tarvik::testing {

namespace {
constexpr quint8 kContinuation = 0x0;
constexpr quint8 kText = 0x1;
constexpr quint8 kBinary = 0x2;
constexpr quint8 kClose = 0x8;
constexpr quint8 kPing = 0x9;
constexpr quint8 kPong = 0xA;
// Compared with the announced size of a single frame before its buffer is allocated.
constexpr quint64 kMaxPayload = 64ull * 1024 * 1024;

// send() may take only part of the data, so the loop advances until all of it is out. MSG_NOSIGNAL
// turns a write to a closed peer into an error return; the SIGPIPE raised otherwise would by
// default end the test process.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The code goes first, high byte before low: 1000 becomes 0x03 0xE8.
QByteArray closePayload(quint16 code, const QByteArray& reason) {
    QByteArray payload;
    payload.append(static_cast<char>(code >> 8));
    payload.append(static_cast<char>(code & 0xff));
    payload.append(reason);
    return payload;
}
} // namespace

namespace detail {
WsConnection::WsConnection(int fd, QByteArray pending)
    : m_fd(fd)
    , m_pending(std::move(pending)) {}

bool WsConnection::sendFrame(quint8 opcode, const QByteArray& payload) {
    QByteArray frame;
    frame.append(static_cast<char>(0x80 | opcode));
    const auto size = static_cast<quint64>(payload.size());
    // The length takes one of three forms: 125 fits the second byte itself, 300 is written as 126,
    // 0x01, 0x2C, and anything above 65535 as 127 and eight bytes. The mask bit stays clear
    // because only clients mask their frames.
    if (size < 126) {
        frame.append(static_cast<char>(size));
    } else if (size <= 0xffff) {
        frame.append(static_cast<char>(126));
        frame.append(static_cast<char>(size >> 8));
        frame.append(static_cast<char>(size & 0xff));
    } else {
        frame.append(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.append(static_cast<char>((size >> shift) & 0xff));
        }
    }
    frame.append(payload);
    // Held for the whole write, since sendAll() may need several send() calls and another frame
    // must not land between them.
    std::lock_guard lock(m_writeMutex);
    if (!m_open) {
        return false;
    }
    return sendAll(m_fd, frame.constData(), static_cast<size_t>(frame.size()));
}

// Later sends fail on the flag, and the shutdown wakes a recv() blocked in serve(), whose loop
// then ends. No write lock is taken, so a blocked send cannot hold this up. The descriptor is shut
// down but not closed here.
void WsConnection::drop() {
    m_open = false;
    ::shutdown(m_fd, SHUT_RDWR);
}

bool WsConnection::readExact(char* out, size_t size) {
    // The pending bytes came before anything still in the socket, so they are used up first to
    // keep the stream in order.
    while (size > 0 && !m_pending.isEmpty()) {
        *out++ = m_pending.front();
        m_pending.remove(0, 1);
        --size;
    }
    while (size > 0) {
        const ssize_t n = ::recv(m_fd, out, size, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the peer closed its side. `out` may be partly filled by then, so callers
        // discard it on false.
        if (n <= 0) {
            return false;
        }
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace detail

int WebSocketEndpoint::connectedCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_open.size());
}

int WebSocketEndpoint::connectionCount() const {
    std::lock_guard lock(m_mutex);
    // Handshakes are never removed, so this counts every completed upgrade, while connectedCount()
    // covers only those still open.
    return static_cast<int>(m_handshakes.size());
}

QList<Request> WebSocketEndpoint::handshakes() const {
    std::lock_guard lock(m_mutex);
    return m_handshakes;
}

QList<WebSocketEndpoint::Message> WebSocketEndpoint::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QList<QByteArray> WebSocketEndpoint::textMessages() const {
    QList<QByteArray> texts;
    for (const Message& m : messages()) {
        if (!m.binary) {
            texts.append(m.data);
        }
    }
    return texts;
}

std::optional<quint16> WebSocketEndpoint::clientCloseCode() const {
    std::lock_guard lock(m_mutex);
    return m_closeCode;
}

QByteArray WebSocketEndpoint::clientCloseReason() const {
    std::lock_guard lock(m_mutex);
    return m_closeReason;
}

bool WebSocketEndpoint::waitForClient(int count, std::chrono::milliseconds timeout) const {
    // Counts connections open at the same moment; a client that came and went does not add to it.
    return waitUntil([&] { return connectedCount() >= count; }, timeout);
}

bool WebSocketEndpoint::waitForMessages(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return messages().size() >= count; }, timeout);
}

bool WebSocketEndpoint::waitForNoClient(std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return connectedCount() == 0; }, timeout);
}

std::shared_ptr<detail::WsConnection> WebSocketEndpoint::latest() const {
    std::lock_guard lock(m_mutex);
    // Shared ownership lets the caller keep using the connection object after serve() has taken it
    // off the list.
    return m_open.isEmpty() ? nullptr : m_open.back();
}

bool WebSocketEndpoint::sendText(const QByteArray& utf8) {
    const auto c = latest();
    return c && c->sendFrame(kText, utf8);
}

bool WebSocketEndpoint::sendBinary(const QByteArray& bytes) {
    const auto c = latest();
    return c && c->sendFrame(kBinary, bytes);
}

bool WebSocketEndpoint::close(quint16 code, const QByteArray& reason) {
    const auto c = latest();
    if (!c) {
        return false;
    }
    // Marked before sending, so that serve() takes the client's reply as the end of the handshake
    // and does not answer it with a second close frame.
    c->markCloseSent();
    return c->sendFrame(kClose, closePayload(code, reason));
}

bool WebSocketEndpoint::drop() {
    const auto c = latest();
    if (!c) {
        return false;
    }
    c->drop();
    return true;
}

void WebSocketEndpoint::refuse(int status, const QString& error) {
    std::lock_guard lock(m_mutex);
    m_refusal = Response::error(status, error);
}

void WebSocketEndpoint::accept() {
    std::lock_guard lock(m_mutex);
    m_refusal.reset();
}

std::optional<Response> WebSocketEndpoint::takeRefusal() {
    std::lock_guard lock(m_mutex);
    // Returns a copy and leaves the refusal in place, so it applies to each upgrade until accept()
    // clears it.
    return m_refusal;
}

void WebSocketEndpoint::serve(int fd, QByteArray pending, const Request& handshake) {
    const auto key = handshake.header("Sec-WebSocket-Key");
    if (!key || handshake.header("Sec-WebSocket-Version").value_or(QByteArray()).trimmed() != "13") {
        const QByteArray refusal =
            "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        sendAll(fd, refusal.constData(), static_cast<size_t>(refusal.size()));
        return;
    }
    const QByteArray accept =
        QCryptographicHash::hash(QByteArray(key->trimmed() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"),
                                 QCryptographicHash::Sha1)
            .toBase64();
    const QByteArray answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        accept + "\r\n\r\n";
    if (!sendAll(fd, answer.constData(), static_cast<size_t>(answer.size()))) {
        return;
    }
    auto connection = std::make_shared<detail::WsConnection>(fd, std::move(pending));
    {
        // Listed only after the 101 answer has gone out; any earlier, a test's frame could reach
        // the client ahead of that answer.
        std::lock_guard lock(m_mutex);
        m_handshakes.append(handshake);
        m_open.append(connection);
    }

    QByteArray message;
    bool messageBinary = false;
    bool inMessage = false;
    for (;;) {
        unsigned char head[2];
        if (!connection->readExact(reinterpret_cast<char*>(head), 2)) {
            break;
        }
        const bool fin = (head[0] & 0x80) != 0;
        const quint8 opcode = head[0] & 0x0f;
        const bool masked = (head[1] & 0x80) != 0;
        quint64 size = head[1] & 0x7f;
        // 126 announces a two-byte length and 127 an eight-byte one, high byte first: 0x01 0x2C
        // gives 1 * 256 + 44 = 300.
        if (size == 126 || size == 127) {
            unsigned char ext[8];
            const size_t extSize = size == 126 ? 2 : 8;
            if (!connection->readExact(reinterpret_cast<char*>(ext), extSize)) {
                break;
            }
            size = 0;
            for (size_t i = 0; i < extSize; ++i) {
                size = (size << 8) | ext[i];
            }
        }
        if (!masked || size > kMaxPayload) {
            connection->sendFrame(kClose, closePayload(1002, "protocol error"));
            break;
        }
        unsigned char mask[4];
        if (!connection->readExact(reinterpret_cast<char*>(mask), 4)) {
            break;
        }
        QByteArray payload(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (size > 0 && !connection->readExact(payload.data(), size)) {
            break;
        }
        // The four mask bytes repeat over the payload, so byte 5 is combined with mask[1].
        for (qsizetype i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
        }

        if (opcode == kClose) {
            {
                std::lock_guard lock(m_mutex);
                // The casts keep bytes such as 0xE8 from turning negative: 0x03 0xE8 gives 1000. A
                // close frame without a code is recorded as 1005.
                m_closeCode = payload.size() >= 2 ? std::optional<quint16>(static_cast<quint16>(
                                                        (static_cast<unsigned char>(payload[0]) << 8) |
                                                        static_cast<unsigned char>(payload[1])))
                                                  : std::optional<quint16>(1005);
                m_closeReason = payload.mid(2);
            }
            // The client began the close, so its own code is echoed; if this side began it, the
            // frame just read was the reply.
            if (!connection->closeSent()) {
                connection->markCloseSent();
                connection->sendFrame(kClose, payload.left(2));
            }
            break;
        }
        // Pings and pongs skip the message state below, so one arriving between two fragments does
        // not disturb the partial message.
        if (opcode == kPing) {
            connection->sendFrame(kPong, payload);
            continue;
        }
        if (opcode == kPong) {
            continue;
        }
        if (opcode == kText || opcode == kBinary) {
            message = payload;
            messageBinary = opcode == kBinary;
            inMessage = true;
        } else if (opcode == kContinuation && inMessage) {
            message += payload;
        } else {
            connection->sendFrame(kClose, closePayload(1002, "protocol error"));
            break;
        }
        // "Hel" without fin and then "lo" with it are stored once, as "Hello". The type comes from
        // the first frame, as continuation frames have an opcode of their own.
        if (fin) {
            std::lock_guard lock(m_mutex);
            m_messages.append({messageBinary, message});
            inMessage = false;
            message.clear();
        }
    }
    // Shut down before unlisting, so once waitForNoClient() succeeds the connection has already
    // ended.
    connection->drop();
    std::lock_guard lock(m_mutex);
    m_open.removeAll(connection);
}

} // namespace tarvik::testing
