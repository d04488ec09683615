#pragma once

#include "AudioCapture.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;

namespace tarvik::device {

// The default microphone through Qt Multimedia (GStreamer or FFmpeg underneath) into an MPEG-4 file
// with AAC audio.
class QtAudioCapture final : public QObject, public AudioCapture {
    Q_OBJECT
  public:
    QtAudioCapture();
    ~QtAudioCapture() override;

    QCoro::Task<void> start(QString path) override;
    QCoro::Task<bool> stop() override;
    void cancel() override;

  Q_SIGNALS:
    void ended();

  private:
    void tearDown();

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
    QString m_path;
    QString m_error;
};

} // namespace tarvik::device
