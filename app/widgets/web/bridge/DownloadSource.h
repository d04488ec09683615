#pragma once
// The running downloads of the embedded pages as the rest of the program sees them (WebFileTransfer
// is the one of the run).
#include <QObject>
#include <QString>

#include <vector>

namespace tarvik::widgets::web {

// Where one running download stands.
struct DownloadProgress {
    quint32 id = 0;
    QString name;        // the chosen file's name, or the proposed one while the panel is open
    qint64 received = 0; // bytes
    qint64 total = -1;   // bytes; -1 when the page does not say
    bool placed = false; // the person has chosen where it goes
    bool paused = false; // not coming in: waiting for its place, or held by the engine
    friend bool operator==(const DownloadProgress&, const DownloadProgress&) = default;
};

class DownloadSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The running downloads, oldest first.
    virtual std::vector<DownloadProgress> progress() const = 0;
    // Cancels the running download `id` (its staging file goes; the chosen file stays as it was).
    virtual void cancel(quint32 id) = 0;

  Q_SIGNALS:
    // progress() changed.
    void progressChanged();
    // The file is in place.
    void finished(const QString& path);
    void failed(const QString& message);
};

} // namespace tarvik::widgets::web
