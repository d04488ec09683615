#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace tarvik::device {

// A GStreamer pipeline that records into a file, run as gst-launch-1.0 without a shell. It counts
// as started once the pipeline plays; stopping asks it to end its stream (SIGINT with -e), so that
// the muxer finishes the file. Its output holds only pipeline states and is not logged.
class GstRecording final : public QObject {
    Q_OBJECT
  public:
    // `tool`: the gst-launch-1.0 program (found on the PATH when empty).
    explicit GstRecording(QString tool = {});
    ~GstRecording() override;

    bool isRunning() const;
    // Runs `gst-launch-1.0 -e <pipeline>` writing `path`; `inheritedFd` (when ≥ 0) is handed to the
    // pipeline as its descriptor 3. Throws ScreenCaptureError naming `what` and the pipeline's own
    // complaint when it does not play.
    QCoro::Task<void> start(QStringList pipeline, QString path, QString what, int inheritedFd = -1);
    // Ends the stream and waits (at most 10 s, then the pipeline is killed): true when a file came.
    QCoro::Task<bool> stop();

  private:
    void drop();

    QString m_tool;
    QProcess* m_process = nullptr;
    QString m_path;
};

} // namespace tarvik::device
