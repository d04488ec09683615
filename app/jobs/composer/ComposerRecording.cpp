// The plus menu's screen recording: one recording at a time; stopping it attaches the movie.
#include "JobComposerModel.h"

#include "device/media/ScreenRecordingService.h"
#include "model/async/Launch.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

bool JobComposerModel::isScreenRecording() const {
    // Without a recorder this reads as not recording, so callers need no null check of their own.
    return m_screenRecorder && m_screenRecorder->isRecording();
}

// The recorder's own state picks the direction, so there is no second flag here that could drift
// from it. Without a recorder the toggle does nothing.
void JobComposerModel::toggleScreenRecording() {
    if (!m_screenRecorder)
        return;
    if (m_screenRecorder->isRecording())
        model::launch(this, stopRecordingAndAttach(), u"screen recording"_s);
    else
        model::launch(this, m_screenRecorder->startRecording(), u"screen recording"_s);
}

QCoro::Task<void> JobComposerModel::stopRecordingAndAttach() {
    // The composer may be destroyed while the recorder finishes, so members are touched after the
    // await only once this pointer has been checked.
    const QPointer<JobComposerModel> self(this);
    auto stop = m_screenRecorder->stopRecording();
    const std::optional<QString> movie = co_await std::move(stop);
    if (!self || !movie)
        co_return;
    QFile file(*movie);
    if (!file.open(QIODevice::ReadOnly))
        co_return; // nothing to attach; the recorder logged its own trouble
    inputs::ChatAttachment attachment;
    attachment.id = QUuid::createUuid();
    attachment.type = inputs::AttachmentType::file;
    // The whole movie is read into memory here, so the attachment carries its own bytes into the
    // upload.
    attachment.data = file.readAll();
    attachment.filename = QFileInfo(*movie).fileName();
    attachment.uploadStatus = inputs::UploadStatus::pending();
    m_attachments->addAndUpload(std::move(attachment));
}

} // namespace tarvik::jobs::composer
