#pragma once

#include "model/core/DescribedError.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::device {

// The microphone could not be opened or the recording could not be written.
class AudioCaptureError final : public model::DescribedError {
  public:
    explicit AudioCaptureError(QString description)
        : m_description(std::move(description)) {}
    QString errorDescription() const override { return m_description; }

  private:
    QString m_description;
};

// What records the microphone into a file: the system's audio stack in the program, a scripted one
// in tests. One recording at a time. GUI thread.
class AudioCapture {
  public:
    virtual ~AudioCapture() = default;
    // Starts recording AAC audio into an MPEG-4 file at `path`; throws AudioCaptureError.
    virtual QCoro::Task<void> start(QString path) = 0;
    // Ends the recording and waits until the file is complete: false when nothing usable was written.
    virtual QCoro::Task<bool> stop() = 0;
    // Ends the recording at once; the file is not kept.
    virtual void cancel() = 0;
};

} // namespace tarvik::device
