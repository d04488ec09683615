/*
 * Carries one share from the sheet's send button to the end of the program. The sheet calls back
 * into share(), which needs a token, hides the sheet and launches shareTask(); that submits,
 * flushes the log and ends through the finished hook or by bringing the sheet back with the
 * failure. m_sending spans all of this, so that the host can tell a window hidden for sending from
 * one the user closed.
 */
#include "ShareController.h"

#include "share-extension/ShareLogger.h"
#include "share-extension/ShareSubmission.h"
#include "share-extension/SharedDataService.h"

#include "api/APIError.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::share {

using services::LogLevel;

ShareController::ShareController(Dependencies dependencies, std::vector<ShareAttachment> attachments,
                                 Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_attachments(attachments)
    , m_hooks(std::move(hooks)) {
    ShareSheetModel::Callbacks callbacks;
    callbacks.onShare = [this](ShareChoice choice) { share(std::move(choice)); };
    callbacks.onCancel = [this] {
        if (m_hooks.finished)
            m_hooks.finished();
    };
    callbacks.onAlertDismissed = callbacks.onCancel;
    // m_attachments took a copy in the initialiser list, so the parameter can be moved here: sheet
    // and controller each own a list.
    m_sheet = new ShareSheetModel({m_deps.store, m_deps.loader, m_deps.uploader}, std::move(attachments),
                                  std::move(callbacks), this);
}

void ShareController::share(ShareChoice choice) {
    if (m_sending)
        return;
    const std::optional<QString> token = m_deps.store->authToken();
    if (!token) {
        m_deps.logger->log(LogLevel::error, QStringLiteral("No auth token found"));
        m_sheet->showAlert(QStringLiteral("Please sign in to Tarvik first"));
        return;
    }
    const QString server = m_deps.store->serverURL();
    m_deps.logger->log(LogLevel::info,
                       QStringLiteral("[ShareExtension] Starting share: scene=") + choice.sceneId +
                           QStringLiteral(", baseURL=") + server + QStringLiteral(", attachments=") +
                           QString::number(m_attachments.size()) + QStringLiteral(", jobId=") +
                           choice.jobId.value_or(QStringLiteral("new")),
                       {}, choice.sceneId);
    m_deps.store->setLastShareSceneId(choice.sceneId);
    // Set before the sheet closes: hiding the window makes main() ask isSending(), and a false
    // answer there would quit the program before the upload.
    m_sending = true;
    if (m_hooks.closeSheet)
        m_hooks.closeSheet();
    model::launch(this, shareTask(std::move(choice), *token), QStringLiteral("share"));
}

QCoro::Task<void> ShareController::shareTask(ShareChoice choice, QString token) {
    // The controller may be destroyed during a wait, so members are touched again only after self
    // is checked; the logger is reached through its own reference.
    QPointer<ShareController> self(this);
    ShareLogger& logger = *m_deps.logger;
    ShareSubmission submission{choice.sceneId, choice.message, m_attachments,
                               choice.jobId,   choice.agentId, token};
    // A catch block cannot co_await, so the failure is carried out of it as text and reported
    // below.
    std::optional<QString> failure;
    try {
        co_await submitShare(*m_deps.uploader, std::move(submission), &logger);
        logger.log(LogLevel::info, QStringLiteral("[ShareExtension] Share completed successfully"), {},
                   choice.sceneId);
    } catch (...) {
        logger.log(LogLevel::error, QStringLiteral("Failed to share content"), std::current_exception(),
                   choice.sceneId);
        failure = api::describeError(std::current_exception());
    }
    // Awaited before any hook that may end the program, so the log is flushed first.
    co_await logger.flush();
    if (!self)
        co_return;

    if (failure) {
        m_failed = true;
        const QString body = QStringLiteral("Your share did not reach Tarvik: ") + *failure;
        bool shown = false;
        if (m_hooks.notify) {
            auto notification = m_hooks.notify(QStringLiteral("Sharing failed"), body);
            shown = co_await std::move(notification);
        }
        if (!self)
            co_return;
        // Cleared before the sheet returns, so that closing the reopened window counts as a cancel
        // and ends the program.
        m_sending = false;
        if (!shown) {
            // No notification could be shown: the sheet comes back with the failure until closed.
            m_sheet->showFailure(body);
            if (m_hooks.reopenSheet)
                m_hooks.reopenSheet();
            co_return;
        }
    }
    m_sending = false;
    if (m_hooks.finished)
        m_hooks.finished();
}

} // namespace tarvik::share
