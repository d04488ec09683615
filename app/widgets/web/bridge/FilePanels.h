#pragma once
// The save and open panels that downloads and file inputs of embedded pages ask. The application
// shows QtQuick.Dialogs panels (QuickFilePanels); tests answer with fixed choices.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::widgets::web {

struct OpenPanelOptions {
    bool canChooseFolders = false;
    bool allowsMultipleSelection = false;
    QStringList mimeTypes; // what the file input accepts; a hint for the panel's filter
    friend bool operator==(const OpenPanelOptions&, const OpenPanelOptions&) = default;
};

class FilePanels {
  public:
    virtual ~FilePanels() = default;
    // The file to save to, or nothing when the user cancels. `folder` may be empty; `near` is the item
    // whose window the panel belongs to (none: a panel of its own).
    virtual QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString folder,
                                                               QPointer<QObject> near) = 0;
    // The files (or folder) chosen, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QStringList>> chooseOpenFiles(OpenPanelOptions options,
                                                                    QPointer<QObject> near) = 0;
};

} // namespace tarvik::widgets::web
