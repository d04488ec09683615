#pragma once

#include "device/media/ScreenRecordingService.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::jobs::inputs {
class ComposerAttachmentManager;
}

namespace tarvik::jobs::composer {

// What the composer takes of the screen and draws on: a screenshot becomes a camera attachment, a
// screen recording (one at a time) becomes a movie attachment when it stops, and the annotation
// sheet draws over the picture of one attachment. Each lands in the composer's attachments.
// Main thread.
class ComposerCapture : public QObject {
    Q_OBJECT
  public:
    // `grabScreen` takes a picture of the screen (a null image when it cannot); unset: the primary
    // screen. `recorder` may be null: no screen recording is offered.
    ComposerCapture(inputs::ComposerAttachmentManager& attachments, std::function<QImage()> grabScreen,
                    std::unique_ptr<device::ScreenRecordingService> recorder);
    ~ComposerCapture() override;

    bool isCapturingScreenshot() const { return m_isCapturingScreenshot; }
    // A picture of the screen becomes a camera attachment (and uploads); nothing while one is taken.
    void captureScreenshot();

    bool offersScreenRecording() const { return m_recorder != nullptr; }
    bool isScreenRecording() const { return m_recorder && m_recorder->isRecording(); }
    // "Screen Recording" starts one; "Stop Recording" stops it and attaches the movie (uploaded).
    void toggleScreenRecording();
    QCoro::Task<void> stopRecordingAndAttach();
    device::ScreenRecordingService* screenRecorder() const { return m_recorder.get(); }

    // The annotation sheet opens for the attachment at `index` (-1 while none is annotated).
    void annotate(int index);
    void endAnnotation();
    int annotatingIndex() const { return m_annotatingIndex.value_or(-1); }
    // The picture of the annotated attachment; null when the index no longer points at one with a
    // picture (the sheet then has no content).
    QImage annotationPicture() const;

  Q_SIGNALS:
    // A screenshot or a recording began or ended.
    void changed();
    void annotationChanged();

  private:
    inputs::ComposerAttachmentManager& m_attachments;
    std::function<QImage()> m_grabScreen;
    std::unique_ptr<device::ScreenRecordingService> m_recorder;
    std::optional<int> m_annotatingIndex;
    bool m_isCapturingScreenshot = false;
};

} // namespace tarvik::jobs::composer
