#pragma once

#include "api/wire/ArrangementRecords.h"
#include "model/assets/Asset.h"
#include "model/assets/AssetTypeView.h"
#include "model/assets/AssetViewConfig.h"
#include "model/widgets/ListWidgetItem.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// One cell's place in a new grid order, as a batch reorder sends it.
struct ReorderEntry {
    QString assetId;
    model::AssetViewConfig viewConfig;
    friend bool operator==(const ReorderEntry&, const ReorderEntry&) = default;
};

// The callbacks through which every gesture on a grid's cells reaches the scene page. Each is
// optional: an empty one removes the control that needs it, or leaves it inert.
struct WidgetActions {
    std::function<void()> onAddAsset;
    std::function<void(const model::Asset&)> onRemoveAsset;
    std::function<void(const model::Asset&)> onDeleteAsset;
    std::function<void(const model::Asset&)> onReconnect;
    std::function<void(const model::Asset&)> onAnnotate;
    std::function<void(const QString& assetId, const model::ListWidgetItem&)> onAnnotateItem;
    std::function<void(const QString& assetId, const QString& anchor, const std::optional<QString>& label)>
        onAnnotateAnchor;
    std::function<void(const model::Asset&, const model::AssetViewConfig&)> onUpdateViewConfig;
    std::function<void(const std::vector<ReorderEntry>&)> onBatchReorder;
    // The item's title, external id and link.
    std::function<void(const model::Asset&, const QString& title, const std::optional<QString>& externalId,
                       const std::optional<QString>& url)>
        onAddItemAsAsset;
    std::function<void(const model::Asset&)> onEditAsset;
    std::function<void(const model::Asset&, const model::ListWidgetItem&, const model::ListWidgetItemAction&)>
        onItemAction;
    std::function<void(const model::Asset&, const model::AssetTypeView&)> onAddWidgetView;
    // The save's outcome goes to `done`: nothing on success, else the message to show by the row.
    std::function<void(const model::Asset&, const QString& text,
                       std::function<void(std::optional<QString>)> done)>
        onQuickAddTodo;
    std::function<void(const QString& sceneId, const QString& scheduleId)> onTapSchedule;
    std::function<void(const model::Asset&)> onEnterSelectMode;
    std::function<void(const QString& sceneId, const QString& scheduleId)> onViewScheduleRuns;
    // `paused`: the schedule is paused now, so true asks to resume it and false to pause it (the
    // schedule section passes its tile's state; the page resumes on true).
    std::function<void(const QString& scheduleId, bool paused)> onToggleSchedulePause;
    std::function<void(const QString& scheduleId)> onDeleteSchedule;
    std::function<void(const model::Asset&, const QString& targetSceneId, api::AssetTransferMode)>
        onTransferAsset;
    std::function<void(const model::Asset&, api::AssetTransferMode)> onTransferAssetElsewhere;
    std::function<void(const QString& jobId)> onSelectJobId;
    std::function<void()> onViewAllJobs;
    std::function<void(const QString& jobId)> onScheduleJobId;
};

} // namespace tarvik::scene::grid
