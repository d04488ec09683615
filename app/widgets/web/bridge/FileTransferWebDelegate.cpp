/*
 * Answers a web page's file inputs with the program's open panel and has profiles watched for
 * downloads. The request is claimed at once, and a coroutine waits for the panel and then accepts
 * or rejects it. Requests use an engine that is already entered, while watching a profile may load
 * it.
 */
#include "widgets/web/bridge/FileTransferWebDelegate.h"

#include "model/async/Launch.h"
#include "widgets/web/WebEngineSetup.h"

#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {
// WebEngine's FileDialogRequest.FileMode values.
enum FileMode { open = 0, openMultiple = 1, uploadFolder = 2, save = 3 };
} // namespace

FileTransferWebDelegate::FileTransferWebDelegate(QObject* parent)
    : QObject(parent) {}

OpenPanelOptions FileTransferWebDelegate::openPanelOptions(int mode, const QStringList& mimeTypes) {
    OpenPanelOptions options;
    // Mode 3 (save) and unknown values leave both flags false, which gives a single-file panel
    // just as mode 0 does.
    options.canChooseFolders = mode == uploadFolder;
    options.allowsMultipleSelection = mode == openMultiple;
    options.mimeTypes = mimeTypes;
    return options;
}

void FileTransferWebDelegate::answerFileDialog(QObject* request) {
    if (!request)
        return;
    // Has to happen before this call returns, or the engine would show its own dialog.
    request->setProperty("accepted", true);
    const OpenPanelOptions options = openPanelOptions(request->property("mode").toInt(),
                                                      request->property("acceptedMimeTypes").toStringList());
    const WebEngine* engine = loadedWebEngine();
    auto panels = engine ? engine->filePanels() : nullptr;
    // The request and the anchor may be destroyed while the panel is open; guarded pointers then
    // read null.
    QPointer<QObject> guarded(request);
    QPointer<QObject> anchor = m_anchor;
    // Everything is passed as a parameter, not captured: the lambda is a temporary, and its
    // captures would be gone when the coroutine resumes.
    model::launch(this,
                  [](std::shared_ptr<FilePanels> panels, OpenPanelOptions options, QPointer<QObject> request,
                     QPointer<QObject> anchor) -> QCoro::Task<void> {
                      std::optional<QStringList> files;
                      if (panels)
                          files = co_await panels->chooseOpenFiles(options, anchor);
                      if (!request)
                          co_return;
                      // No panels, a cancelled panel and an empty choice all end in a rejection,
                      // so the request does not stay open.
                      if (files && !files->isEmpty())
                          QMetaObject::invokeMethod(request, "dialogAccept", Q_ARG(QStringList, *files));
                      else
                          QMetaObject::invokeMethod(request, "dialogReject");
                  }(panels, options, guarded, anchor));
}

void FileTransferWebDelegate::watchDownloads(QObject* profile) {
    if (WebEngine* engine = loadWebEngine())
        engine->watchDownloads(profile);
}

} // namespace tarvik::widgets::web
