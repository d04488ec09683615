#pragma once

#include "HttpMessage.h"
#include "WaitUntil.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::testing {

namespace detail {
// One upgraded connection: frames are read on its connection thread and written from any thread.
class WsConnection {
  public:
    WsConnection(int fd, QByteArray pending);
    bool sendFrame(quint8 opcode, const QByteArray& payload);
    void drop();
    bool isOpen() const { return m_open.load(); }
    bool closeSent() const { return m_closeSent.load(); }
    void markCloseSent() { m_closeSent = true; }
    // Reads exactly `size` bytes; false when the connection ended.
    bool readExact(char* out, size_t size);

  private:
    int m_fd;
    QByteArray m_pending;
    std::mutex m_writeMutex;
    std::atomic<bool> m_open{true};
    std::atomic<bool> m_closeSent{false};
};
} // namespace detail

// A web socket endpoint on the server's own port ("/api/transcribe/live", for example). Received
// text and binary messages are captured (fragments joined); the test sends frames to the client
// that connected last, closes with a code or drops the connection. Safe to use from any thread.
class WebSocketEndpoint {
  public:
    struct Message {
        bool binary = false;
        QByteArray data;
    };

    int connectedCount() const;
    int connectionCount() const;
    QList<Request> handshakes() const; // the upgrade requests, in order (headers, query, ...)
    QList<Message> messages() const;   // every message received, from every connection, in order
    QList<QByteArray> textMessages() const;
    // The close code and reason of the last close frame a client sent; absent when none did.
    std::optional<quint16> clientCloseCode() const;
    QByteArray clientCloseReason() const;

    bool waitForClient(int count = 1, std::chrono::milliseconds timeout = kDefaultWait) const;
    bool waitForMessages(int count, std::chrono::milliseconds timeout = kDefaultWait) const;
    bool waitForNoClient(std::chrono::milliseconds timeout = kDefaultWait) const;

    // To the most recent open connection; false when none is open.
    bool sendText(const QByteArray& utf8);
    bool sendBinary(const QByteArray& bytes);
    // Starts the closing handshake with this code and reason.
    bool close(quint16 code = 1000, const QByteArray& reason = {});
    // Drops the TCP connection without a close frame.
    bool drop();

    // Later upgrade requests are answered with this HTTP status instead.
    void refuse(int status, const QString& error = QStringLiteral("Refused"));
    void accept();

    // Used by the server's connection threads.
    std::optional<Response> takeRefusal();
    // Answers the upgrade on `fd` and runs the connection until it ends.
    void serve(int fd, QByteArray pending, const Request& handshake);

  private:
    std::shared_ptr<detail::WsConnection> latest() const;

    mutable std::mutex m_mutex;
    QList<std::shared_ptr<detail::WsConnection>> m_open;
    QList<Request> m_handshakes;
    QList<Message> m_messages;
    std::optional<quint16> m_closeCode;
    QByteArray m_closeReason;
    std::optional<Response> m_refusal;
};

} // namespace tarvik::testing
