// The callbacks every grid section of the scene page hands its tiles, menus and renderers: each
// gesture reaches the page's action.
#include "scene/page/ScenePageModel.h"

#include "scene/grid/WidgetActions.h"

#include <QPointer>

namespace tarvik::scene {

// Builds a new set of callbacks on each call, with no state of its own: the lambdas hold just the
// guard and pass their arguments on. Any field not assigned here keeps its default. A new gesture
// needs the same guard test before it touches the page.
grid::WidgetActions ScenePageModel::widgetActions() {
    // A section lives no longer than its page; the guard keeps a late gesture from reaching a page
    // that is being torn down.
    QPointer<ScenePageModel> self(this);
    grid::WidgetActions a;
    // The guard is captured by value, so each callback carries its own copy and stays usable after
    // this function has returned and the set has been copied elsewhere.
    a.onAddAsset = [self] {
        if (self)
            self->addAsset();
    };
    a.onRemoveAsset = [self](const model::Asset& cell) {
        if (self)
            self->removeAssetFromScene(cell);
    };
    // Unlike the removal above, which goes straight to removeAssetFromScene(), a delete is passed
    // on as a request.
    a.onDeleteAsset = [self](const model::Asset& cell) {
        if (self)
            self->requestDeleteAsset(cell);
    };
    a.onReconnect = [self](const model::Asset& cell) {
        if (self)
            self->reconnect(cell);
    };
    a.onAnnotate = [self](const model::Asset& cell) {
        if (self)
            self->annotateAsset(cell);
    };
    a.onAnnotateItem = [self](const QString& assetId, const model::ListWidgetItem& item) {
        if (self)
            self->annotateItem(assetId, item);
    };
    // An annotation can start from a whole cell, a list item or an anchor inside a cell. The last
    // two identify the cell by id alone, and the anchor's target may be absent.
    a.onAnnotateAnchor = [self](const QString& assetId, const QString& anchor,
                                const std::optional<QString>& target) {
        if (self)
            self->annotateAnchor(assetId, anchor, target);
    };
    a.onUpdateViewConfig = [self](const model::Asset& cell, const model::AssetViewConfig& config) {
        if (self)
            self->updateViewConfig(cell, config);
    };
    // The entries become (id, config) pairs in the order given and reach the page in one call, so
    // a reorder of five cells is one update of five pairs and not five separate updates through
    // updateViewConfig().
    a.onBatchReorder = [self](const std::vector<grid::ReorderEntry>& entries) {
        if (!self)
            return;
        std::vector<std::pair<QString, model::AssetViewConfig>> pairs;
        pairs.reserve(entries.size());
        for (const auto& entry : entries)
            pairs.emplace_back(entry.assetId, entry.viewConfig);
        self->applyViewConfigUpdates(pairs);
    };
    // The external id and the URL are passed on as they come, absent values included; `parent` is
    // the cell the item belongs to.
    a.onAddItemAsAsset = [self](const model::Asset& parent, const QString& title,
                                const std::optional<QString>& externalId, const std::optional<QString>& url) {
        if (self)
            self->addItemAsAsset(parent, title, externalId, url);
    };
    a.onEditAsset = [self](const model::Asset& cell) {
        if (self)
            self->editWidgetAsset(cell);
    };
    a.onItemAction = [self](const model::Asset& cell, const model::ListWidgetItem& item,
                            const model::ListWidgetItemAction& action) {
        if (self)
            self->runWidgetItemAction(cell, item, action);
    };
    a.onAddWidgetView = [self](const model::Asset& cell, const model::AssetTypeView& view) {
        if (self)
            self->createWidget(cell, view);
    };
    // `done` is handed over to quickAddTodo(), which then holds the only copy made here. When the
    // page is gone the callback is dropped without being called.
    a.onQuickAddTodo = [self](const model::Asset& cell, const QString& text,
                              std::function<void(std::optional<QString>)> done) {
        if (self)
            self->quickAddTodo(cell, text, std::move(done));
    };
    // Opening a schedule and viewing its runs take the scene id along with the job id, whereas
    // pausing and deleting below go by the job id alone.
    a.onTapSchedule = [self](const QString& sceneId, const QString& jobId) {
        if (self)
            self->openScheduleTile(sceneId, jobId);
    };
    a.onEnterSelectMode = [self](const model::Asset& cell) {
        if (self)
            self->enterSelectModeForAsset(cell);
    };
    a.onViewScheduleRuns = [self](const QString& sceneId, const QString& jobId) {
        if (self)
            self->viewScheduleRuns(sceneId, jobId);
    };
    // The section passes whether the schedule is paused now, which is the state asked for: a
    // paused schedule is resumed (enabled), a running one paused.
    a.onToggleSchedulePause = [self](const QString& jobId, bool pausedNow) {
        if (self)
            self->toggleSchedulePause(jobId, pausedNow);
    };
    a.onDeleteSchedule = [self](const QString& jobId) {
        if (self)
            self->deleteSchedule(jobId);
    };
    // Used when the target scene is already known. The variant below has no target and goes to
    // requestTransfer() instead.
    a.onTransferAsset = [self](const model::Asset& cell, const QString& targetSceneId,
                               api::AssetTransferMode mode) {
        if (self)
            self->transferAsset(cell, targetSceneId, mode);
    };
    a.onTransferAssetElsewhere = [self](const model::Asset& cell, api::AssetTransferMode mode) {
        if (self)
            self->requestTransfer(cell, mode);
    };
    a.onSelectJobId = [self](const QString& jobId) {
        if (self)
            self->selectJob(jobId);
    };
    a.onViewAllJobs = [self] {
        if (self)
            self->viewAllJobs();
    };
    // Hands over only the job's id, as the source of a schedule; selecting a job to look at is the
    // separate callback above.
    a.onScheduleJobId = [self](const QString& jobId) {
        if (self)
            self->setScheduleSourceJob(jobId);
    };
    return a;
}

} // namespace tarvik::scene
