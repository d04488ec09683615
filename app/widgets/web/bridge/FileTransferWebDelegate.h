#pragma once
// What every page bridge of an embedded web view shares: file inputs answered with the open panel,
// and downloads handed to the one WebFileTransfer of the run. The engine itself decides which
// responses become downloads (an attachment, or a type it cannot show), so a bridge only has to make
// sure its profile is watched.
//
// QML: `onFileDialogRequested: (request) => bridge.answerFileDialog(request)` on the WebEngineView.
#include "widgets/web/bridge/FilePanels.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets::web {

class FileTransferWebDelegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the page bridges")

  public:
    explicit FileTransferWebDelegate(QObject* parent = nullptr);

    // The panel options for a file input's request mode (the values of WebEngine's
    // FileDialogRequest: open one, open several, upload a folder, save).
    static OpenPanelOptions openPanelOptions(int mode, const QStringList& mimeTypes = {});

    // Answers a WebEngineView's file dialog request (marks it accepted at once, then passes the chosen
    // files, or rejects it when the panel is cancelled; the page's input then stays unchanged).
    Q_INVOKABLE void answerFileDialog(QObject* request);

    // Downloads of this profile go to the shared transfer.
    Q_INVOKABLE void watchDownloads(QObject* profile);

    // The item the panels belong to (the web view).
    void setPanelAnchor(QObject* item) { m_anchor = item; }

  private:
    QPointer<QObject> m_anchor;
};

} // namespace tarvik::widgets::web
