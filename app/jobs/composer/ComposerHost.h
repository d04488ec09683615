#pragma once

#include "model/assets/Asset.h"
#include "model/conversation/WebViewMessage.h"
#include "model/workspace/ScheduleConfig.h"
#include "store/state/SharedValue.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::jobs::composer {

// What a page that hosts a new-job composer shares with it: the scene's cells, the composer's text
// (the page keeps it as the scene's draft), the anchor chips and the selected cells it keeps, and its
// requests to edit a scheduled job or to schedule an existing job (each taken once), and the opening
// of the page of a job the composer starts. The cells are
// the page's own list, shared, not a copy. The page tells the composer of changes through its
// signals enrichedAssetsChanged, composerTextChanged, anchorsChanged, selectionChanged and
// scheduleRequestsChanged. All of it belongs to the scene the page shows now (composerSceneId): a
// composer of another scene shares none of it.
class ComposerHost {
  public:
    virtual ~ComposerHost() = default;
    virtual QString composerSceneId() const = 0;
    virtual store::SharedValue<std::vector<model::Asset>> composerAssets() const = 0;
    virtual QString composerText() const = 0;
    // Also saves the text as the scene's draft, a moment after the last change.
    virtual void setComposerText(const QString& text) = 0;
    virtual std::vector<model::AnchorRef> composerAnchors() const = 0;
    virtual void setComposerAnchors(std::vector<model::AnchorRef> anchors) = 0;
    virtual QSet<QString> composerSelection() const = 0;
    virtual void setComposerSelection(QSet<QString> ids) = 0;
    virtual std::optional<QString> takeEditScheduleJob() = 0;
    virtual std::optional<QString> takeScheduleSourceJob() = 0;
    // Opens the page of a new job of the scene that starts with `firstMessage`.
    virtual void startNewJob(const model::WebViewMessage& firstMessage) = 0;
};

} // namespace tarvik::jobs::composer
