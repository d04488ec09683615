#pragma once

#include "ScreenCapture.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

// The composer's screen recorder: records the first display into
// "tarvik-recording-<Unix seconds>.mp4" in the temporary folder. Its own failures are logged here
// and leave it not recording. GUI thread.
//
// The composer's use (its record button):
//   not recording: launch(owner, recorder.startRecording())
//   recording:     const std::optional<QString> movie = co_await recorder.stopRecording();
//                  (none: nothing was recorded; else attach the file at that path)
class ScreenRecordingService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the screen recorder")
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

  public:
    using MakeCapture = std::function<std::unique_ptr<ScreenCapture>()>;

    // `folder`: where movies go (the temporary folder in the program).
    ScreenRecordingService(MakeCapture makeCapture, QString folder, model::Clock& clock,
                           QObject* parent = nullptr);
    ~ScreenRecordingService() override;

    // The program's recorder: the desktop's screen sharing in a Wayland session, else the X11
    // display of this session (its first screen), through GStreamer, into the temporary folder, on
    // the system clock.
    static std::unique_ptr<ScreenRecordingService> standard(QObject* parent = nullptr);

    bool isRecording() const { return m_isRecording; }
    // Seconds since the running recording started; 0 when none runs.
    double duration() const;
    const std::optional<QString>& recordingFile() const { return m_file; }

    QCoro::Task<void> startRecording();
    // The movie's path, or none when nothing was recorded.
    QCoro::Task<std::optional<QString>> stopRecording();

  Q_SIGNALS:
    void isRecordingChanged();
    void durationChanged();

  private:
    void setRecording(bool recording);

    MakeCapture m_makeCapture;
    QString m_folder;
    model::Clock& m_clock;
    std::unique_ptr<ScreenCapture> m_capture;
    QTimer m_timer;
    bool m_isRecording = false;
    bool m_starting = false;
    std::optional<QString> m_file;
    std::chrono::milliseconds m_startedAt{0};
};

} // namespace tarvik::device
