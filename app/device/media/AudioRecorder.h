#pragma once

#include "AudioCapture.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

// Dictation into a file: each recording goes to a fresh file in the recordings folder (made 0700).
// GUI thread.
class AudioRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The voice manager holds the recorder")
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)

  public:
    AudioRecorder(std::unique_ptr<AudioCapture> capture, QString folder, model::Clock& clock,
                  QObject* parent = nullptr);
    ~AudioRecorder() override;

    bool isRecording() const { return m_recording; }
    // Seconds since the running recording started; 0 when none runs.
    double duration() const;

    // Starts a recording; throws AudioCaptureError when the folder or the microphone fails.
    QCoro::Task<void> start();
    // Ends the running recording: the file's path, or none when there was no recording or nothing
    // was written (a file that was begun is then removed).
    QCoro::Task<std::optional<QString>> stop();
    // Ends the running recording and removes its file.
    void cancel();

  Q_SIGNALS:
    void isRecordingChanged();

  private:
    void setRecording(bool recording);

    std::unique_ptr<AudioCapture> m_capture;
    QString m_folder;
    model::Clock& m_clock;
    bool m_recording = false;
    QString m_path;
    std::chrono::milliseconds m_startedAt{0};
};

} // namespace tarvik::device
