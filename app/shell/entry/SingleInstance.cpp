/*
 * Lets a later launch pass its link to the running program over a local socket. A launch should
 * try handOver() first and call listen() only if that fails, because listen() removes a socket
 * file that is in its way. The listening side takes one line from each connection and emits it
 * through activated().
 */
#include "shell/entry/SingleInstance.h"

#include "model/core/Log.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

// Asks the kernel for the user id at the other end of the socket. If that cannot be read, the peer
// counts as a stranger.
bool peerIsThisUser(const QLocalSocket& socket) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        return false;
    }
    return cred.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath() {
    // Qt makes the runtime folder (0700) when $XDG_RUNTIME_DIR is unset.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    // With XDG_RUNTIME_DIR set to /run/user/1000 this gives /run/user/1000/tarvik.sock.
    return QDir(dir).filePath(u"tarvik.sock"_s);
}

// The timeout applies to each wait separately, so 500 ms can add up to 1500. True means the bytes
// were written, not that the other side acted on them. An empty link still sends a line break and
// so activates the other program.
bool SingleInstance::handOver(const QString& link, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // One line of text: a link that a line break would cut is not handed over.
    socket.write(QString(link).remove(u'\n').remove(u'\r').toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    socket.disconnectFromServer();
    // The socket may already be closed at this point, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeoutMs);
    }
    return true;
}

bool SingleInstance::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (m_server->listen(m_path)) {
        return true;
    }
    // A socket file left by a process that is gone: nobody answered handOver(), so replace it.
    QLocalServer::removeServer(m_path);
    if (m_server->listen(m_path)) {
        return true;
    }
    model::logWarn(u"Cannot listen for later launches: "_s + m_server->errorString(), u"TarvikApp"_s);
    m_server.reset();
    return false;
}

void SingleInstance::close() {
    m_server.reset();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            // Its disconnected signal is not connected to deleteLater yet, so the deletion is
            // scheduled by hand.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have arrived before readyRead was connected, and no further signal might come
        // for it.
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // An unfinished line waits for the next readyRead, but is dropped once it grows past the
        // limit.
        if (socket->bytesAvailable() > maxLinkBytes) {
            socket->abort();
        }
        return;
    }
    // The extra byte leaves room for the line break after a link of exactly maxLinkBytes.
    const QByteArray line = socket->readLine(maxLinkBytes + 1).trimmed();
    socket->disconnectFromServer();
    Q_EMIT activated(QString::fromUtf8(line));
}

} // namespace tarvik::shell
