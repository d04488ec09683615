#pragma once

#include "ShareSheetModel.h"

#include "share-extension/ShareAttachment.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <vector>

namespace tarvik::share {

class ShareLogger;
class ShareUploader;
class SharedDataService;

// The host of one share: it hands the sheet its attachments and, on send, checks the sign-in, notes
// the scene, closes the sheet and runs the uploads and the job request on its own. A failure after
// the sheet has closed is reported by a desktop notification, or, when none can be shown, by the
// sheet coming back with the failure. Main thread.
class ShareController : public QObject {
    Q_OBJECT
  public:
    struct Dependencies {
        SharedDataService* store = nullptr;
        ShareSheetLoader* loader = nullptr;
        ShareUploader* uploader = nullptr;
        ShareLogger* logger = nullptr;
    };
    struct Hooks {
        std::function<void()> closeSheet;  // hides the window; the program goes on
        std::function<void()> reopenSheet; // shows the window again
        std::function<void()> finished;    // the share is over: the program may end
        // Shows a desktop notification; false when none could be shown.
        std::function<QCoro::Task<bool>(QString title, QString body)> notify;
    };

    ShareController(Dependencies dependencies, std::vector<ShareAttachment> attachments, Hooks hooks,
                    QObject* parent = nullptr);

    ShareSheetModel* sheet() const { return m_sheet; }
    // A share was sent and failed: the program ends with a failure status.
    bool failed() const { return m_failed; }
    // Whether a share task is running (the sheet has closed, the program must not end yet).
    bool isSending() const { return m_sending; }

    void share(ShareChoice choice);

  private:
    QCoro::Task<void> shareTask(ShareChoice choice, QString token);

    Dependencies m_deps;
    std::vector<ShareAttachment> m_attachments;
    Hooks m_hooks;
    ShareSheetModel* m_sheet;
    bool m_sending = false;
    bool m_failed = false;
};

} // namespace tarvik::share
