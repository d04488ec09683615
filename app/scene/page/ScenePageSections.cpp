// The scene page's grid sections: the callbacks every section hands its tiles, menus and
// renderers, the inputs the page gives every section, and the open-cell requests of the
// navigation.
#include "scene/page/ScenePageModel.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/WidgetActions.h"

#include "model/assets/AssetTypeRegistry.h"
#include "navigation/NavigationCoordinator.h"
#include "services/live/SceneStreamService.h"
#include "store/DataStore.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

grid::WidgetActions ScenePageModel::widgetActions() {
    // A section lives no longer than its page; the guard keeps a late gesture from reaching a page
    // that is being torn down.
    QPointer<ScenePageModel> self(this);
    grid::WidgetActions a;
    a.onAddAsset = [self] {
        if (self)
            self->addAsset();
    };
    a.onRemoveAsset = [self](const model::Asset& cell) {
        if (self)
            self->removeAssetFromScene(cell);
    };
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
    a.onAnnotateAnchor = [self](const QString& assetId, const QString& anchor,
                                const std::optional<QString>& target) {
        if (self)
            self->annotateAnchor(assetId, anchor, target);
    };
    a.onUpdateViewConfig = [self](const model::Asset& cell, const model::AssetViewConfig& config) {
        if (self)
            self->updateViewConfig(cell, config);
    };
    a.onBatchReorder = [self](const std::vector<grid::ReorderEntry>& entries) {
        if (!self)
            return;
        std::vector<std::pair<QString, model::AssetViewConfig>> pairs;
        pairs.reserve(entries.size());
        for (const auto& entry : entries)
            pairs.emplace_back(entry.assetId, entry.viewConfig);
        self->applyViewConfigUpdates(pairs);
    };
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
    a.onQuickAddTodo = [self](const model::Asset& cell, const QString& text,
                              std::function<void(std::optional<QString>)> done) {
        if (self)
            self->quickAddTodo(cell, text, std::move(done));
    };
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
    a.onScheduleJobId = [self](const QString& jobId) {
        if (self)
            self->setScheduleSourceJob(jobId);
    };
    return a;
}

void ScenePageModel::setUpSection(grid::AssetGridSectionModel& section) {
    section.setActions(widgetActions());
    QPointer<ScenePageModel> self(this);
    section.setLayerMover(
        [self](const model::Asset& cell, const QString&, const std::optional<QString>& layer) {
            if (self)
                self->moveAssetToLayer(cell, layer);
        });
    section.setWorldResolver([self](const QString& sceneId) -> std::optional<QString> {
        if (!self)
            return std::nullopt;
        const auto held = self->m_services.store.scene(sceneId);
        if (!held)
            return std::nullopt;
        return held->worldId();
    });
    section.setFocusTarget(&m_services.navigation);
    section.setSheetTrailingInset(trailingInset());
    connect(this, &ScenePageModel::dockChanged, &section,
            [this, target = &section] { target->setSheetTrailingInset(trailingInset()); });
    section.setViewSource([self](const model::Asset& cell) {
        std::vector<model::AssetTypeView> views;
        if (self && self->m_services.assetTypes && cell.type)
            views = self->m_services.assetTypes->views(*cell.type).value_or(views);
        return views;
    });
    connect(&section, &grid::AssetGridSectionModel::openSceneRequested, this,
            [this](const QString& sceneId, const QString& worldId) {
                m_services.navigation.navigateToScene(sceneId, worldId);
            });
    auto* shown = &section;
    connect(&section, &grid::AssetGridSectionModel::assetIdsChanged, this,
            [this, shown] { offerOpenCellRequest(shown); });
}

SceneSectionsModel::PageInputs ScenePageModel::sectionInputs() const {
    SceneSectionsModel::PageInputs in;
    in.sceneId = m_sceneId;
    in.anchors = m_anchors;
    const auto labels = annotatedItemLabels();
    for (auto it = labels.begin(); it != labels.end(); ++it)
        in.annotatedItemLabels.insert(it.key(), it.value());
    in.isSelectMode = m_isSelectMode;
    for (const auto& id : m_pulsingScheduleAssetIds)
        in.pulsingScheduleAssetIds << id;
    in.pulsingScheduleAssetIds.sort();
    for (const auto& target : transferTargetScenes())
        in.transferTargetScenes.append(QVariantMap{{u"id"_s, target.id}, {u"name"_s, target.name}});
    in.webRefreshToken = m_widgetWebRefreshToken.toString(QUuid::WithoutBraces);
    in.tileStyle = int(m_iconTileStyle);
    in.sceneStream = m_stream.get();
    // The renderers follow the open world's switches, whichever world the shown scene is in.
    if (const auto& open = m_services.store.currentOrganization()) {
        QVariantMap flags;
        for (const auto& [name, on] : open->featureFlags.flags)
            flags.insert(name, on);
        in.worldFlags = flags;
    }
    in.layerChoices = {m_services.store.layerDestinations(scene().id), m_services.store.layers(scene().id)};
    return in;
}

void ScenePageModel::refreshSectionInputs() {
    m_sections->setPageInputs(sectionInputs());
}

void ScenePageModel::consumePendingAsset() {
    auto& navigation = m_services.navigation;
    const auto pending = navigation.pendingAssetId();
    if (!pending || m_sceneId.isEmpty())
        return;
    bool here = false;
    for (const auto& section : m_sections->rows())
        here = here || section.cellIds.contains(*pending);
    if (!here)
        return; // another scene's cell: the page of that scene takes it
    const QString assetId = *pending;
    navigation.setPendingAssetId(std::nullopt);
    navigation.setOpenCellRequest(
        navigation::NavigationCoordinator::OpenCellRequest{QUuid::createUuid(), assetId, false});
}

void ScenePageModel::offerOpenCellRequest(grid::AssetGridSectionModel* only) {
    auto& navigation = m_services.navigation;
    const auto request = navigation.openCellRequest();
    if (!request)
        return;
    const auto sections =
        only ? std::vector<grid::AssetGridSectionModel*>{only} : m_sections->sectionModels();
    for (auto* section : sections) {
        if (section->handleOpenCellRequest(request->assetId, request->autoFocus)) {
            navigation.setOpenCellRequest(std::nullopt);
            return;
        }
    }
}

} // namespace tarvik::scene
