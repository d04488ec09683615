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
//
// A callback takes its cell, item and ids by value: the section hands them from its own list, and
// the page's answer (a size, a removal, an anchor) gives the section a new list at once, which
// would leave a reference dangling for the rest of the call.
struct WidgetActions {
    std::function<void()> onAddAsset;
    std::function<void(model::Asset)> onRemoveAsset;
    std::function<void(model::Asset)> onDeleteAsset;
    std::function<void(model::Asset)> onReconnect;
    std::function<void(model::Asset)> onAnnotate;
    std::function<void(QString assetId, model::ListWidgetItem)> onAnnotateItem;
    std::function<void(QString assetId, QString anchor, std::optional<QString> label)> onAnnotateAnchor;
    std::function<void(model::Asset, model::AssetViewConfig)> onUpdateViewConfig;
    std::function<void(const std::vector<ReorderEntry>&)> onBatchReorder;
    // The item's title, external id and link.
    std::function<void(model::Asset, QString title, std::optional<QString> externalId,
                       std::optional<QString> url)>
        onAddItemAsAsset;
    std::function<void(model::Asset)> onEditAsset;
    std::function<void(model::Asset, model::ListWidgetItem, model::ListWidgetItemAction)> onItemAction;
    std::function<void(model::Asset, model::AssetTypeView)> onAddWidgetView;
    // The save's outcome goes to `done`: nothing on success, else the message to show by the row.
    std::function<void(model::Asset, QString text, std::function<void(std::optional<QString>)> done)>
        onQuickAddTodo;
    std::function<void(QString sceneId, QString scheduleId)> onTapSchedule;
    std::function<void(model::Asset)> onEnterSelectMode;
    std::function<void(QString sceneId, QString scheduleId)> onViewScheduleRuns;
    // `paused`: the schedule is paused now, so true asks to resume it and false to pause it (the
    // schedule section passes its tile's state; the page resumes on true).
    std::function<void(QString scheduleId, bool paused)> onToggleSchedulePause;
    std::function<void(QString scheduleId)> onDeleteSchedule;
    std::function<void(model::Asset, QString targetSceneId, api::AssetTransferMode)> onTransferAsset;
    std::function<void(model::Asset, api::AssetTransferMode)> onTransferAssetElsewhere;
    std::function<void(QString jobId)> onSelectJobId;
    std::function<void()> onViewAllJobs;
    std::function<void(QString jobId)> onScheduleJobId;
};

} // namespace tarvik::scene::grid
