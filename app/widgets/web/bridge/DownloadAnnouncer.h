#pragma once
// Tells the desktop session where each finished download was saved: a broadcast signal on the
// session bus (no sender name is claimed), so that any listener (a file manager, a shelf of recent
// files) can pick the file up. Only downloads that are in place are told; failed or cancelled ones
// never are.
//
//   path "/", interface "com.kestrelon.Tarvik.Downloads", signal "DownloadFileFinished" (s path)
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace tarvik::widgets::web {

class DownloadSource;

class DownloadAnnouncer : public QObject {
    Q_OBJECT
  public:
    static constexpr QLatin1String path{"/"};
    static constexpr QLatin1String interface { "com.kestrelon.Tarvik.Downloads" };
    static constexpr QLatin1String signal{"DownloadFileFinished"};

    explicit DownloadAnnouncer(QDBusConnection bus, QObject* parent = nullptr);

    // Announces every file the transfer puts in place.
    void follow(DownloadSource& transfer);
    // Sends the signal for one file; false when there is no bus or the message could not be queued
    // (nothing else happens: a download never fails for want of a listener).
    bool announce(const QString& file);

  private:
    QDBusConnection m_bus;
};

} // namespace tarvik::widgets::web
