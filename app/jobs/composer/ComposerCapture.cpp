/*
 * Turns a screenshot or a finished screen recording into an attachment and tracks which attachment
 * is being drawn on. Screenshots are taken synchronously within one call, while stopping a
 * recording is a coroutine that suspends until the recorder hands back a movie path. Both end in
 * the shared attachment manager, which this class only references, so the manager must outlive it.
 */
#include "ComposerCapture.h"

#include "jobs/inputs/ComposerAttachmentManager.h"
#include "model/async/Launch.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QUuid>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

ComposerCapture::ComposerCapture(inputs::ComposerAttachmentManager& attachments,
                                 std::function<QImage()> grabScreen,
                                 std::unique_ptr<device::ScreenRecordingService> recorder)
    : m_attachments(attachments)
    , m_grabScreen(std::move(grabScreen))
    , m_recorder(std::move(recorder)) {
    if (m_recorder)
        connect(m_recorder.get(), &device::ScreenRecordingService::isRecordingChanged, this,
                &ComposerCapture::changed);
}

ComposerCapture::~ComposerCapture() = default;

void ComposerCapture::captureScreenshot() {
    if (m_isCapturingScreenshot)
        return;
    // Set before the signal goes out, so a slot that calls back in here returns at once, and
    // listeners already read the busy state.
    m_isCapturingScreenshot = true;
    Q_EMIT changed();
    QImage image;
    if (m_grabScreen) {
        image = m_grabScreen();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        image = screen->grabWindow(0).toImage();
    }
    // A grab that gave no picture attaches nothing, but the flag is still cleared and changed()
    // still sent below.
    if (!image.isNull())
        m_attachments.addCameraImage(image);
    m_isCapturingScreenshot = false;
    Q_EMIT changed();
}

void ComposerCapture::toggleScreenRecording() {
    if (!m_recorder)
        return;
    if (m_recorder->isRecording())
        model::launch(this, stopRecordingAndAttach(), u"screen recording"_s);
    else
        model::launch(this, m_recorder->startRecording(), u"screen recording"_s);
}

QCoro::Task<void> ComposerCapture::stopRecordingAndAttach() {
    const QPointer<ComposerCapture> self(this);
    auto stop = m_recorder->stopRecording();
    const std::optional<QString> movie = co_await std::move(stop);
    // `self` is tested first because the object may have been destroyed during the wait, and
    // m_attachments is reached through it. No path means there is no movie to attach.
    if (!self || !movie)
        co_return;
    QFile file(*movie);
    if (!file.open(QIODevice::ReadOnly))
        co_return; // nothing to attach; the recorder logged its own trouble
    inputs::ChatAttachment attachment;
    attachment.id = QUuid::createUuid();
    attachment.type = inputs::AttachmentType::file;
    attachment.data = file.readAll();
    attachment.filename = QFileInfo(*movie).fileName();
    attachment.uploadStatus = inputs::UploadStatus::pending();
    m_attachments.addAndUpload(std::move(attachment));
}

void ComposerCapture::annotate(int index) {
    if (index < 0)
        return;
    m_annotatingIndex = index;
    Q_EMIT annotationChanged();
}

void ComposerCapture::endAnnotation() {
    if (!m_annotatingIndex)
        return;
    m_annotatingIndex.reset();
    Q_EMIT annotationChanged();
}

QImage ComposerCapture::annotationPicture() const {
    const auto& list = m_attachments.attachments();
    // The index is kept while attachments come and go, so it is checked on each call: index 2 with
    // two attachments left gives a null image.
    if (!m_annotatingIndex || *m_annotatingIndex >= int(list.size()))
        return {};
    return list[std::size_t(*m_annotatingIndex)].thumbnail;
}

} // namespace tarvik::jobs::composer
