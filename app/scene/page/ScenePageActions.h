#pragma once

#include "scene/page/SceneAssetLayerSnapshot.h"
#include "scene/page/ScenePageServices.h"
#include "scene/page/WidgetItemEdit.h"

#include "api/wire/ArrangementRecords.h"
#include "kit/toast/ToastState.h"
#include "model/assets/AppRoute.h"
#include "model/assets/AssetTypeView.h"
#include "model/assets/AssetViewConfig.h"
#include "model/widgets/ListWidgetItem.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::store {
class DataStore;
}
namespace tarvik::scene::grid {
struct WidgetActions;
}

namespace tarvik::scene {

// The actions of a scene page's grid: anchors, view configurations and their order, new cells and
// widgets, list items and their actions, schedules, and removing, deleting, moving and copying
// cells. Each changes the page at once and hands the server call to a task tied to this object; a
// task made for one scene leaves another scene's page alone. The page owns it and answers to it
// through `Page`. Main thread.
class ScenePageActions : public QObject {
    Q_OBJECT

  public:
    // A widget item action waiting for its confirmation.
    struct PendingItemAction {
        model::Asset asset;
        model::ListWidgetItem item;
        model::ListWidgetItemAction action;
    };

    // What the actions read of their page and ask of it.
    class Page {
      public:
        // The scene the page shows (its id, and its record or the placeholder), and the scene its
        // scene-scoped state is kept for.
        virtual const QString& sceneId() const = 0;
        virtual model::TKScene scene() const = 0;
        virtual const QString& scopedSceneId() const = 0;
        // The page's cells in order, and a change to them: `edit` answers whether it changed any,
        // and the page shows the changed list.
        virtual const std::vector<model::Asset>& cells() const = 0;
        virtual void editCells(const std::function<bool(std::vector<model::Asset>&)>& edit) = 0;
        virtual SceneAssetLayerSnapshot snapshot() const = 0;
        // A cell deleted for good stays off the page while the store still lists it; one whose
        // delete failed may come back.
        virtual void keepCellOff(const QString& assetId) = 0;
        virtual void letCellBack(const QString& assetId) = 0;
        virtual const std::vector<model::AnchorRef>& anchors() const = 0;
        virtual void setAnchors(std::vector<model::AnchorRef> anchors) = 0;
        virtual void setSelectMode(bool on) = 0;
        virtual QCoro::Task<void> reloadScene(QString sceneId) = 0;
        virtual void pushRoute(const model::AppRoute& route) = 0;
        // What the actions open or ask the person.
        virtual void addAsset() = 0;
        virtual void selectJob(const QString& jobId) = 0;
        virtual void viewAllJobs() = 0;
        virtual void setScheduleSourceJob(const QString& jobId) = 0;
        virtual void confirmItemAction(PendingItemAction pending) = 0;
        virtual void confirmDelete(const model::Asset& cell) = 0;
        virtual void openEditSheet(const model::Asset& cell) = 0;
        virtual void openTransferSheet(const model::Asset& cell, api::AssetTransferMode mode) = 0;
        virtual void openItemForm(itemedit::WidgetItemEditContext context) = 0;
        // The composer edits the schedule of `jobId`; a deleted schedule is edited no more.
        virtual void editSchedule(const QString& jobId) = 0;
        virtual void scheduleDeleted(const QString& jobId) = 0;

      protected:
        ~Page() = default;
    };

    ScenePageActions(const ScenePageServices& services, kit::ToastState& toast, Page& page);

    // The callbacks every grid section of the page hands its tiles, menus and renderers: each
    // gesture reaches its action here, or the page for what the page opens.
    grid::WidgetActions sectionActions();

    // --- anchors and select mode ------------------------------------------------------------------
    void annotateAsset(const model::Asset& cell);
    void annotateItem(const QString& assetId, const model::ListWidgetItem& item);
    void annotateAnchor(const QString& assetId, const QString& anchor, const std::optional<QString>& target);
    void enterSelectModeForAsset(const model::Asset& cell);
    bool isAnchored(const QString& assetId) const;

    // --- the same actions by cell id, for the QML grid --------------------------------------------
    void annotate(const QString& assetId);
    void enterSelectMode(const QString& assetId);
    void deleteAsset(const QString& assetId);
    void removeAsset(const QString& assetId);
    void editAsset(const QString& assetId);
    void updateViewConfigOf(const QString& assetId, const QVariantMap& viewConfig);
    void moveToLayer(const QString& assetId, const QVariant& layer);
    // A cell dropped on a section: `layer` is the section's layer ("mine", a slug, or empty for the
    // plain cells).
    void dropCell(const QString& assetId, const QString& layer);

    // --- view configurations ----------------------------------------------------------------------
    // Shown at once, saved once the changes have paused.
    void updateViewConfig(model::Asset cell, model::AssetViewConfig config);
    // A new order, saved at once; the old one comes back when the server refuses.
    void applyViewConfigUpdates(const std::vector<std::pair<QString, model::AssetViewConfig>>& updates);
    // The page leaves the scene its scene-scoped state was kept for: the view configurations still
    // waiting are saved there now rather than dropped.
    void leaveScene(const QString& sceneId);

    // --- new cells and item actions ---------------------------------------------------------------
    void addItemAsAsset(const model::Asset& parent, const QString& title,
                        const std::optional<QString>& externalId, const std::optional<QString>& url);
    void createWidget(const model::Asset& cell, const model::AssetTypeView& view);
    // Adds a to-do to a list cell; `done` hears the outcome (nothing, or the failure's message).
    void quickAddTodo(const model::Asset& cell, const QString& text,
                      std::function<void(std::optional<QString>)> done = {});
    // Opens the provider's item form for an edit, asks for a confirmation where the action wants
    // one, else runs it.
    void runWidgetItemAction(const model::Asset& cell, const model::ListWidgetItem& item,
                             const model::ListWidgetItemAction& action);
    void runConfirmedItemAction(PendingItemAction pending);

    // --- schedules --------------------------------------------------------------------------------
    void openScheduleTile(const QString& sceneId, const QString& jobId);
    void viewScheduleRuns(const QString& sceneId, const QString& jobId);
    // `enabled` is the state asked for: true resumes the schedule, false pauses it.
    void toggleSchedulePause(const QString& jobId, bool enabled);
    void deleteSchedule(const QString& jobId);

    // --- removing, deleting, moving ---------------------------------------------------------------
    void removeAssetFromScene(const model::Asset& cell);
    // Asks first; deleteForGood runs once the person confirmed.
    void requestDeleteAsset(const model::Asset& cell);
    void deleteForGood(const model::Asset& cell);
    void transferAsset(const model::Asset& cell, const QString& targetSceneId, api::AssetTransferMode mode);
    void requestTransfer(const model::Asset& cell, api::AssetTransferMode mode);
    void moveAssetToLayer(const model::Asset& cell, const std::optional<QString>& layer);
    // The asset browser removed the cell on the server.
    void assetBrowserRemoved(const model::Asset& cell);

  private:
    std::optional<model::Asset> cellById(const QString& id) const;
    void showToast(const QString& message, kit::ToastState::Style style);

    QCoro::Task<void> flushViewConfigUpdates(quint64 debounce, QString sceneId);
    QCoro::Task<void>
    sendViewConfigs(QString sceneId,
                    std::map<QString, std::pair<model::Asset, model::AssetViewConfig>> updates);
    QCoro::Task<void>
    performBatchReorder(QString sceneId, std::vector<std::pair<QString, model::AssetViewConfig>> pairs,
                        std::map<QString, std::optional<model::AssetViewConfig>> remembered);
    QCoro::Task<void> performAddItemAsAsset(QString sceneId, model::Asset parent, QString title, QString type,
                                            QString externalId, std::optional<QString> url);
    QCoro::Task<void> performCreateWidget(QString sceneId, model::Asset cell, model::AssetTypeView view);
    QCoro::Task<void> performQuickAddTodo(QString sceneId, model::Asset cell, QString text,
                                          std::function<void(std::optional<QString>)> done);
    QCoro::Task<void> performWidgetItemAction(QString sceneId, model::Asset cell,
                                              model::ListWidgetItemAction action, model::ListWidgetItem item);
    QCoro::Task<void> openWidgetItemEdit(QString sceneId, model::Asset cell, model::ListWidgetItem item);
    QCoro::Task<void> performScheduleToggle(QString sceneId, QString jobId, bool enabled);
    void revertSchedulePause(const QString& jobId, bool enabled);
    QCoro::Task<void> performScheduleDelete(QString sceneId, QString jobId);
    QCoro::Task<void> performRemoveAsset(QString sceneId, model::Asset cell);
    QCoro::Task<void> performTransfer(QString sceneId, model::Asset cell, QString targetSceneId,
                                      api::AssetTransferMode mode);
    QCoro::Task<void> hardDeleteAsset(QString sceneId, QString worldId, model::Asset cell);
    static QCoro::Task<void> performLayerMove(store::DataStore& store, QString sceneId, model::Asset cell,
                                              std::optional<QString> layer);

    const ScenePageServices& m_services;
    kit::ToastState& m_toast;
    Page& m_page;
    // View configurations waiting for their save, and the wait that saves them.
    std::map<QString, std::pair<model::Asset, model::AssetViewConfig>> m_pendingViewConfigUpdates;
    quint64 m_viewConfigDebounce = 0;
};

} // namespace tarvik::scene
