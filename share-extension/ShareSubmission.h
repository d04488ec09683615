#pragma once

#include "ShareAttachment.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::share {

class ShareLogger;
class ShareUploader;

// Everything one share sends, as values of its own.
struct ShareSubmission {
    QString sceneId;
    std::optional<QString> message;
    std::vector<ShareAttachment> attachments;
    std::optional<QString> jobId;   // a follow-up to this job; none: a new job
    std::optional<QString> agentId; // the agent of a new job
    QString token;
};

// The text of the job request: the message with every link and text folded in, in list order.
QString requestText(const ShareSubmission& share);

// Uploads the pictures (as JPEG, at most 1000 pixels wide) and files one at a time in list order,
// then sends the one job request with the request text and the file links, noting in the log
// (when given) which request it sends. The first failure ends it (thrown); nothing already
// uploaded is undone.
QCoro::Task<void> submitShare(ShareUploader& uploader, ShareSubmission share, ShareLogger* logger = nullptr);

} // namespace tarvik::share
