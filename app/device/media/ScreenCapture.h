#pragma once

#include "model/core/DescribedError.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::device {

class ScreenCaptureError final : public model::DescribedError {
  public:
    explicit ScreenCaptureError(QString description)
        : m_description(std::move(description)) {}
    QString errorDescription() const override { return m_description; }

  private:
    QString m_description;
};

// What records a display into a movie file. One recording at a time. GUI thread.
class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Starts recording into the MPEG-4 file at `path`; throws ScreenCaptureError.
    virtual QCoro::Task<void> start(QString path) = 0;
    // Ends the recording and waits until the file is finished: false when no usable file came.
    virtual QCoro::Task<bool> stop() = 0;
};

} // namespace tarvik::device
