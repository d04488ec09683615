/*
 * Carries out one share by uploading its file content and then sending one job request.
 * submitShare() awaits each upload before it starts the next, so the links keep list order and the
 * request goes out only after the last upload has returned. Links and texts are not uploaded:
 * requestText() folds them into the message, which goes with the request.
 */
#include "ShareSubmission.h"

#include "ShareLogger.h"
#include "ShareUploader.h"

#include <QStringList>

namespace tarvik::share {

QString requestText(const ShareSubmission& share) {
    QString text = share.message.value_or(QString());
    for (const ShareAttachment& a : share.attachments) {
        if (a.type == ShareAttachmentType::url && a.url)
            foldIntoRequestText(text, a.url->toString(QUrl::FullyEncoded));
        else if (a.type == ShareAttachmentType::text && a.text)
            foldIntoRequestText(text, *a.text);
    }
    return text;
}

QCoro::Task<void> submitShare(ShareUploader& uploader, ShareSubmission share, ShareLogger* logger) {
    QStringList fileLinks;
    // The loop runs across suspensions; it stays valid because the share was taken by value and
    // lives in the coroutine's frame. The uploader and logger are not owned and must outlive the
    // task.
    for (const ShareAttachment& a : share.attachments) {
        if (a.type == ShareAttachmentType::image && a.image) {
            const auto jpeg = prepareImageData(*a.image, 1000.0, 0.7);
            if (!jpeg)
                continue;
            fileLinks.append(co_await uploader.uploadImage(*jpeg, share.token));
        } else if (a.hasFileContent()) {
            fileLinks.append(co_await uploader.uploadSharedFile(a, share.token));
        }
    }
    const QString text = requestText(share);
    const QString prefix = QStringLiteral("[ShareExtension] ");
    // The agent goes only with a new job; a follow-up leaves agentId unused.
    if (share.jobId) {
        if (logger)
            logger->log(services::LogLevel::info, prefix + QStringLiteral("Appending to job ") + *share.jobId,
                        {}, share.sceneId);
        co_await uploader.appendToJob(*share.jobId, text, fileLinks, share.token);
    } else {
        if (logger)
            logger->log(services::LogLevel::info,
                        prefix + QStringLiteral("Creating new job in scene ") + share.sceneId, {},
                        share.sceneId);
        co_await uploader.createJob(share.sceneId, text, fileLinks, share.agentId, share.token);
    }
}

} // namespace tarvik::share
