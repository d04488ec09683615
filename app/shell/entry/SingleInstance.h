#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tarvik::shell {

// One running application per user: the first process listens on a local socket in the user's
// runtime folder ($XDG_RUNTIME_DIR), readable by that user only; a later launch hands its link to
// it and exits. Connections from another user are refused (checked by the peer's credentials).
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `socketPath` empty: "tarvik.sock" in the user's runtime folder.
    explicit SingleInstance(QString socketPath = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultSocketPath();
    QString socketPath() const { return m_path; }

    // Hands `link` (may be empty: a plain second launch) to a running instance. True when one took
    // it; the caller then exits.
    bool handOver(const QString& link, int timeoutMs = 2000);
    // Starts listening (replacing a stale socket file). False when that failed; the application
    // then runs without receiving links from later launches.
    bool listen();
    // Stops listening (a later launch then runs on its own).
    void close();

    // Longest link accepted from another launch.
    static constexpr qsizetype maxLinkBytes = 16 * 1024;

  Q_SIGNALS:
    // A later launch was started, with this link (empty for none): the window should come forward.
    void activated(const QString& link);

  private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_path;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace tarvik::shell
