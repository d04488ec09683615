#pragma once
// The save and open panels of embedded pages as Qt Quick dialogs in the page's own window (the
// desktop's native panel where the platform offers one). A panel that cannot be shown (no window,
// no QML engine) counts as cancelled.
#include "widgets/web/bridge/FilePanels.h"

namespace tarvik::widgets::web {

class QuickFilePanels final : public FilePanels {
  public:
    QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString folder,
                                                       QPointer<QObject> near) override;
    QCoro::Task<std::optional<QStringList>> chooseOpenFiles(OpenPanelOptions options,
                                                            QPointer<QObject> near) override;

    // The panel item of the last request (tests drive it).
    static QObject* lastPanel();
};

} // namespace tarvik::widgets::web
