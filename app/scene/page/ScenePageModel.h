#pragma once

#include "scene/page/SceneAssetLayerSnapshot.h"
#include "scene/page/ScenePageActions.h"
#include "scene/page/ScenePageCells.h"
#include "scene/page/ScenePageConfirmations.h"
#include "scene/page/ScenePageDock.h"
#include "scene/page/ScenePageDraft.h"
#include "scene/page/ScenePageLoad.h"
#include "scene/page/ScenePageReloads.h"
#include "scene/page/ScenePageRevisions.h"
#include "scene/page/ScenePageSections.h"
#include "scene/page/ScenePageServices.h"
#include "scene/page/ScenePageSheets.h"
#include "scene/page/SceneSectionsModel.h"
#include "scene/page/SceneTileStyle.h"
#include "scene/page/WidgetItemEdit.h"

#include "api/wire/ArrangementRecords.h"
#include "api/wire/ProviderRecords.h"
#include "api/wire/WelcomeRecords.h"
#include "cells/menu/CellAction.h"
#include "jobs/composer/ComposerHost.h"
#include "kit/icons/IconTileStyle.h"
#include "kit/toast/ToastState.h"
#include "model/assets/AssetTypeView.h"
#include "model/assets/AssetViewConfig.h"
#include "model/widgets/ListWidgetItem.h"
#include "model/workspace/Job.h"
#include "model/workspace/ScheduleConfig.h"
#include "model/workspace/TKScene.h"
#include "store/state/SceneState.h"
#include "store/state/SharedValue.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::services::live {
class SceneStreamService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::scene {

// The view model of one scene page: what the page shows (its cells by group and layer, the empty
// state, the toolbar's select mode, the alerts, sheets and toast), how it stays current (the page
// task, the store's revisions, the stream's pulses, reappearance and return to the foreground), and
// what runs the actions of its grid (ScenePageActions, which answers to the page through its Page
// interface), the two confirmations and the presented sheet, each an object it owns. The page keeps
// one model for every scene it shows: state carries over from scene to scene, and what belongs to
// one scene (anchors, known jobs, featured providers, pending view configurations) is dropped when
// another scene opens; the page task (ScenePageLoad) never applies a run's result to another scene.
// Main thread.
class ScenePageModel : public QObject, public jobs::composer::ComposerHost, private ScenePageActions::Page {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SceneServices.makePage")
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY sceneChanged)
    // The world the scene belongs to.
    Q_PROPERTY(QString worldId READ worldId NOTIFY sceneChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY sceneChanged)
    Q_PROPERTY(bool docksJobs READ docksJobs WRITE setDocksJobs NOTIFY dockChanged)
    Q_PROPERTY(double trailingInset READ trailingInset NOTIFY dockChanged)
    Q_PROPERTY(bool showsComposer READ showsComposer NOTIFY dockChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY contentChanged)
    Q_PROPERTY(tarvik::scene::SceneSectionsModel* sections READ sections CONSTANT)
    Q_PROPERTY(bool hasRealSceneAssets READ hasRealSceneAssets NOTIFY contentChanged)
    Q_PROPERTY(bool hasNoSceneContent READ hasNoSceneContent NOTIFY contentChanged)
    Q_PROPERTY(QVariantList featuredProviders READ featuredProviderRows NOTIFY sideListsChanged)
    Q_PROPERTY(QVariantList welcomeSuggestions READ welcomeSuggestionRows NOTIFY sideListsChanged)
    Q_PROPERTY(bool isLoadingWelcomeSuggestions READ isLoadingWelcomeSuggestions NOTIFY sideListsChanged)
    Q_PROPERTY(bool isSelectMode READ isSelectMode NOTIFY selectionChanged)
    Q_PROPERTY(int anchorCount READ anchorCount NOTIFY anchorsChanged)
    Q_PROPERTY(QString newJobTooltip READ newJobTooltip CONSTANT)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toast CONSTANT)
    // The style of the scene's icon tiles, kept per scene.
    Q_PROPERTY(tarvik::kit::IconTileStyle iconTileStyle READ iconTileStyle WRITE setIconTileStyle NOTIFY
                   iconTileStyleChanged)
    // The two confirmations.
    Q_PROPERTY(bool showingPendingActionAlert READ showingPendingActionAlert NOTIFY alertsChanged)
    Q_PROPERTY(QString pendingActionTitle READ pendingActionTitle NOTIFY alertsChanged)
    Q_PROPERTY(QString pendingActionMessage READ pendingActionMessage NOTIFY alertsChanged)
    Q_PROPERTY(bool pendingActionDestructive READ pendingActionDestructive NOTIFY alertsChanged)
    Q_PROPERTY(bool showingDeleteAlert READ showingDeleteAlert NOTIFY alertsChanged)
    Q_PROPERTY(QString deleteAlertTitle READ deleteAlertTitle NOTIFY alertsChanged)
    Q_PROPERTY(QString deleteAlertMessage READ deleteAlertMessage CONSTANT)
    // The sheet the page presents, by name ("" for none): "assetBrowser", "allJobs", "settings",
    // "timeline", "widgetEdit", "transfer", "itemForm"; and its heading.
    Q_PROPERTY(QString presentedSheet READ presentedSheet NOTIFY sheetsChanged)
    // The provider item form of a list item being edited: {provider, assetType, orgId, sceneId,
    // itemId, accountId, parentId, values}, or null.
    Q_PROPERTY(QVariant editingWidgetItem READ editingWidgetItem NOTIFY itemEditChanged)
    Q_PROPERTY(QString presentedSheetTitle READ presentedSheetTitle NOTIFY sheetsChanged)
    // The cell of the widget edit sheet (invalid when none) and whether its note editor takes focus.
    Q_PROPERTY(QVariant editingAsset READ editingAssetValue NOTIFY sheetsChanged)
    Q_PROPERTY(bool editingAutoFocus READ editingAutoFocus NOTIFY sheetsChanged)

  public:
    using FollowUp = ScenePageSheets::FollowUp;
    using ScenePhase = ScenePageReloads::Phase;

    ScenePageModel(ScenePageServices services, ScenePageHost host, QObject* parent = nullptr);
    ~ScenePageModel() override;

    // --- inputs ---------------------------------------------------------------------------------
    const QString& sceneId() const override { return m_sceneId; }
    // A new id empties the dock and runs the page task for the new scene while the page is shown.
    void setSceneId(const QString& sceneId);
    bool docksJobs() const { return m_host.docksJobs; }
    void setDocksJobs(bool docks);
    void setHost(ScenePageHost host);

    // --- derived --------------------------------------------------------------------------------
    // The held scene, else the "Loading…" placeholder.
    model::TKScene scene() const override;
    // The scene's world as the store holds it (a scene without parent); none otherwise.
    std::optional<model::TKScene> world() const;
    std::vector<model::TKScene> transferTargetScenes() const;
    std::vector<model::Job> unscheduledJobs() const;
    SceneAssetLayerSnapshot snapshot() const override;
    QString title() const { return scene().name; }
    QString worldId() const { return scene().worldId(); }
    QString iconName() const { return scene().iconName; }
    bool customBottomSheetEnabled() const;
    double trailingInset() const { return m_dock->trailingInset(); }
    bool showsComposer() const { return m_dock->showsComposer(); }

    // --- state ----------------------------------------------------------------------------------
    const std::vector<model::Asset>& enrichedAssets() const { return m_cells.cells(); }
    bool isLoading() const { return m_cells.loading(); }
    SceneSectionsModel* sections() const { return m_sections->model(); }
    bool hasRealSceneAssets() const { return m_sections->hasRealSceneAssets(); }
    bool hasNoSceneContent() const { return m_sections->hasNoSceneContent(); }
    const std::vector<model::AnchorRef>& anchors() const override { return m_anchors; }
    int anchorCount() const { return int(m_anchors.size()); }
    QHash<QString, QString> annotatedItemLabels() const;
    const QSet<QString>& selectedAssetIds() const { return m_cells.selection(); }
    void setSelectedAssetIds(QSet<QString> ids);
    const QSet<QString>& pulsingScheduleAssetIds() const { return m_revisions->pulsingScheduleAssetIds(); }
    bool isSelectMode() const { return m_isSelectMode; }
    const std::optional<QString>& editScheduleJobId() const { return m_editScheduleJobId; }
    const std::optional<QString>& scheduleSourceJobId() const { return m_scheduleSourceJobId; }

    // --- the composer under the page (ComposerHost) ---------------------------------------------
    QString composerSceneId() const override { return m_sceneId; }
    store::SharedValue<std::vector<model::Asset>> composerAssets() const override { return m_cells.shared(); }
    std::vector<model::AnchorRef> composerAnchors() const override { return m_anchors; }
    void setComposerAnchors(std::vector<model::AnchorRef> anchors) override {
        setAnchors(std::move(anchors));
    }
    QSet<QString> composerSelection() const override { return m_cells.selection(); }
    void setComposerSelection(QSet<QString> ids) override { setSelectedAssetIds(std::move(ids)); }
    std::optional<QString> takeEditScheduleJob() override {
        return std::exchange(m_editScheduleJobId, std::nullopt);
    }
    std::optional<QString> takeScheduleSourceJob() override {
        return std::exchange(m_scheduleSourceJobId, std::nullopt);
    }
    void startNewJob(const model::WebViewMessage& firstMessage) override;
    const QUuid& widgetWebRefreshToken() const { return m_reloads->webRefreshToken(); }
    const std::vector<api::SceneWelcomeSuggestion>& welcomeSuggestions() const {
        return m_load->sideLists().welcomeSuggestions();
    }
    bool isLoadingWelcomeSuggestions() const { return m_load->sideLists().isLoadingWelcomeSuggestions(); }
    const QSet<QString>& removingSuggestionPrompts() const {
        return m_load->sideLists().removingSuggestionPrompts();
    }
    const std::vector<api::Provider>& featuredProviders() const {
        return m_load->sideLists().featuredProviders();
    }
    kit::ToastState* toast() const { return m_toast.get(); }
    kit::IconTileStyle iconTileStyle() const { return m_tileStyle.style(); }
    // Stores the style under "iconTileStyle:<scene id>" in the application's settings.
    void setIconTileStyle(kit::IconTileStyle style);
    // Which sheet is open and what waits for a confirmation.
    const ScenePageSheets& sheets() const { return *m_sheets; }
    const ScenePageConfirmations& confirmations() const { return *m_confirmations; }
    QVariant editingWidgetItem() const { return m_sheets->editingWidgetItem(scene().worldId(), m_sceneId); }
    // The item form closed (`saved` after a save): the context goes, a save reloads the scene.
    Q_INVOKABLE void itemEditClosed(bool saved) {
        if (m_sheets->closeItemForm() && saved)
            refresh();
    }
    services::live::SceneStreamService* sceneStream() const { return m_stream.get(); }
    // Loads and stream connections the page has started, for its caller's bookkeeping.
    bool isTaskRunning() const { return m_load->running(); }

    // --- lifecycle ------------------------------------------------------------------------------
    // The page came on screen / left it; the application's scene phase changed.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    void setScenePhase(ScenePhase phase) { m_reloads->setPhase(phase); }
    Q_INVOKABLE void setApplicationActive(bool active) {
        setScenePhase(active ? ScenePhase::active : ScenePhase::background);
    }
    // Pull-to-refresh: forgets the scene's head and loads it whole.
    QCoro::Task<void> refreshScene() { return m_reloads->refreshScene(); }
    Q_INVOKABLE void refresh();
    // The note editor saved a note's text.
    void applySavedNoteContent(const QString& assetId, const QString& content);

    // --- toolbar --------------------------------------------------------------------------------
    Q_INVOKABLE void requestNewJob();
    Q_INVOKABLE void openSceneTimeline();
    Q_INVOKABLE void presentAssetBrowser(const QString& provider = {});
    Q_INVOKABLE void toggleSelectMode();
    Q_INVOKABLE void showSceneSettings() { m_sheets->setShowingSettings(true); }
    QString newJobTooltip() const;

    // --- sheets ---------------------------------------------------------------------------------
    QString presentedSheet() const;
    QString presentedSheetTitle() const;
    // The presented sheet closed (by the user or by itself).
    Q_INVOKABLE void dismissSheet();
    // The picker of the "transfer" sheet chose the scene `targetSceneId`: the sheet closes and the
    // cell is moved or copied there.
    Q_INVOKABLE void transferTargetPicked(const QString& targetSceneId);
    // What the asset browser asks for before it closes.
    void setBrowserFollowUp(FollowUp followUp, const std::optional<model::Asset>& cell = std::nullopt) {
        m_sheets->setBrowserFollowUp(followUp, cell);
    }
    void assetBrowserAdded(const model::Asset& cell);
    void assetBrowserRemoved(const model::Asset& cell) { m_actions->assetBrowserRemoved(cell); }
    Q_INVOKABLE void allJobsSelected(const QString& jobId);
    Q_INVOKABLE void allJobsScheduled(const QString& jobId);
    // Keeps `cards` (a JobCardSource) drawing the jobs the all-jobs sheet `sheet` shows, the
    // scene's cells as the cells each job touched.
    Q_INVOKABLE void followAllJobsCards(QObject* cards, QObject* sheet);
    // The settings sheet archived the scene.
    Q_INVOKABLE void settingsArchived();

    // --- composer -------------------------------------------------------------------------------
    QString composerText() const override { return m_draft->text(); }
    void setComposerText(const QString& text) override { m_draft->setText(text); }
    Q_INVOKABLE void selectSuggestion(int index);
    Q_INVOKABLE void removeSuggestion(int index);
    void fillComposer(const api::SceneWelcomeSuggestion& suggestion);
    void removeWelcomeSuggestion(const api::SceneWelcomeSuggestion& suggestion) {
        m_load->sideLists().removeWelcomeSuggestion(suggestion);
    }

    // --- jobs and the dock ----------------------------------------------------------------------
    // A new job ("new") opens with the first message it sends, when it has one.
    void openJob(const QString& jobId, const QString& reason,
                 std::optional<model::WebViewMessage> firstMessage = std::nullopt);
    void pushRoute(const model::AppRoute& route) override { m_dock->pushRoute(route); }

    // --- widget actions ----------------------------------------------------------------------------
    // The grid's actions, which the page's sections and the by-id invokables below reach.
    ScenePageActions& actions() const { return *m_actions; }
    Q_INVOKABLE void addAsset() override { presentAssetBrowser(); }
    Q_INVOKABLE void selectJob(const QString& jobId) override {
        openJob(jobId, QStringLiteral("job row tap"));
    }
    Q_INVOKABLE void viewAllJobs() override;
    Q_INVOKABLE void setScheduleSourceJob(const QString& jobId) override;

    // The same actions by cell id, for the QML grid.
    Q_INVOKABLE void annotate(const QString& assetId) { m_actions->annotate(assetId); }
    Q_INVOKABLE void enterSelectMode(const QString& assetId) { m_actions->enterSelectMode(assetId); }
    Q_INVOKABLE void deleteAsset(const QString& assetId) { m_actions->deleteAsset(assetId); }
    Q_INVOKABLE void removeAsset(const QString& assetId) { m_actions->removeAsset(assetId); }
    Q_INVOKABLE void editAsset(const QString& assetId) { m_actions->editAsset(assetId); }
    // An entry of the presented sheet that closes it and then acts on the cell: Delete, Remove or
    // Edit. The page runs both, so the action is not lost with the sheet.
    Q_INVOKABLE void closeThenRun(tarvik::cells::CellAction action, const QString& assetId);
    // The edit sheet's callbacks and the scene's cells in order (WidgetAsset values) for its swap view.
    Q_INVOKABLE QVariantList editSheetAssets() const;
    Q_INVOKABLE void updateViewConfigOf(const QString& assetId, const QVariantMap& viewConfig) {
        m_actions->updateViewConfigOf(assetId, viewConfig);
    }
    Q_INVOKABLE void moveToLayer(const QString& assetId, const QVariant& layer) {
        m_actions->moveToLayer(assetId, layer);
    }
    QVariant editingAssetValue() const;
    bool editingAutoFocus() const { return m_sheets->editingAutoFocus(); }
    Q_INVOKABLE bool isAnchored(const QString& assetId) const { return m_actions->isAnchored(assetId); }
    // A cell dropped on a section: `layer` is the section's layer ("mine", a slug, or empty for the
    // plain cells).
    Q_INVOKABLE void dropCell(const QString& assetId, const QString& layer) {
        m_actions->dropCell(assetId, layer);
    }

    // --- confirmations --------------------------------------------------------------------------
    Q_INVOKABLE void confirmPendingAction() {
        if (auto pending = m_confirmations->takeItemAction())
            m_actions->runConfirmedItemAction(std::move(*pending));
    }
    Q_INVOKABLE void cancelPendingAction() { m_confirmations->cancelItemAction(); }
    Q_INVOKABLE void confirmDeleteAsset() {
        if (const auto cell = m_confirmations->takeDelete())
            m_actions->deleteForGood(*cell);
    }
    Q_INVOKABLE void cancelDeleteAsset() { m_confirmations->cancelDelete(); }
    // The alert went away (after a button or by itself).
    Q_INVOKABLE void alertDismissed() { m_confirmations->dismissed(); }

    bool showingPendingActionAlert() const { return m_confirmations->showingPendingActionAlert(); }
    QString pendingActionTitle() const { return m_confirmations->pendingActionTitle(); }
    QString pendingActionMessage() const { return m_confirmations->pendingActionMessage(); }
    bool pendingActionDestructive() const { return m_confirmations->pendingActionDestructive(); }
    bool showingDeleteAlert() const { return m_confirmations->showingDeleteAlert(); }
    QString deleteAlertTitle() const { return m_confirmations->deleteAlertTitle(); }
    QString deleteAlertMessage() const { return ScenePageConfirmations::deleteAlertMessage(); }

    QVariantList featuredProviderRows() const { return m_load->sideLists().featuredProviderRows(); }
    QVariantList welcomeSuggestionRows() const { return m_load->sideLists().welcomeSuggestionRows(); }
    Q_INVOKABLE void selectProvider(const QString& providerId) { presentAssetBrowser(providerId); }

  Q_SIGNALS:
    void sceneIdChanged();
    void sceneChanged();
    void dockChanged();
    void contentChanged();
    void sideListsChanged();
    void selectionChanged();
    void anchorsChanged();
    void composerTextChanged();
    void alertsChanged();
    void sheetsChanged();
    void itemEditChanged();
    void enrichedAssetsChanged();
    // A request to edit a scheduled job or to schedule an existing one is waiting.
    void scheduleRequestsChanged();
    void iconTileStyleChanged();

  private:
    // --- lifecycle (ScenePageModel.cpp) -----------------------------------------------------------
    // What goes with the scene left behind, when the page task opens another.
    void leaveScene(const QString& left);
    void onShortcutEvent();
    void consumePendingAssetBrowser();
    // --- what the page gives its sections ----------------------------------------------------------
    SceneSectionsModel::PageInputs sectionInputs() const;
    void refreshSectionInputs() { m_sections->refreshInputs(); }
    QCoro::Task<void> reloadScene(QString sceneId) override { return m_reloads->reload(std::move(sceneId)); }
    // The cells made otherwise than from the store's: the sections are built again from them.
    void setEnrichedAssets(store::SharedValue<std::vector<model::Asset>> cells);
    void setSelectMode(bool on) override;
    void setAnchors(std::vector<model::AnchorRef> anchors) override;
    void showToast(const QString& message, kit::ToastState::Style style);
    void loadIconTileStyle();
    std::optional<model::Asset> cellById(const QString& id) const { return m_cells.byId(id); }
    // The scene's jobs as the store holds them, most recently updated first.
    std::vector<model::Job> sceneJobs(const QString& sceneId) const;

    // --- what the page's actions read and ask of it -----------------------------------------------
    const QString& scopedSceneId() const override { return m_load->scopedSceneId(); }
    const std::vector<model::Asset>& cells() const override { return m_cells.cells(); }
    void editCells(const std::function<bool(std::vector<model::Asset>&)>& edit) override;
    void keepCellOff(const QString& assetId) override { m_cells.deletedIds().insert(assetId); }
    void letCellBack(const QString& assetId) override { m_cells.deletedIds().remove(assetId); }
    void confirmItemAction(ScenePageActions::PendingItemAction pending) override {
        m_confirmations->askItemAction(std::move(pending));
    }
    void confirmDelete(const model::Asset& cell) override { m_confirmations->askDelete(cell); }
    void openEditSheet(const model::Asset& cell) override { m_sheets->editCell(cell); }
    void openTransferSheet(const model::Asset& cell, api::AssetTransferMode mode) override {
        m_sheets->openTransfer(cell, mode);
    }
    void openItemForm(itemedit::WidgetItemEditContext context) override {
        m_sheets->openItemForm(std::move(context));
    }
    void editSchedule(const QString& jobId) override;
    void scheduleDeleted(const QString& jobId) override;

    ScenePageServices m_services;
    ScenePageHost m_host;
    QString m_sceneId;
    // Where the page's jobs open, and the route it keeps.
    std::unique_ptr<ScenePageDock> m_dock = std::make_unique<ScenePageDock>(m_services, m_host, m_sceneId);
    std::unique_ptr<services::live::SceneStreamService> m_stream;
    std::unique_ptr<kit::ToastState> m_toast;

    std::unique_ptr<ScenePageReloads> m_reloads = std::make_unique<ScenePageReloads>(m_services, m_sceneId);

    ScenePageCells m_cells;
    std::unique_ptr<ScenePageSections> m_sections;
    std::unique_ptr<ScenePageRevisions> m_revisions;
    bool m_isSelectMode = false;
    std::unique_ptr<ScenePageDraft> m_draft = std::make_unique<ScenePageDraft>(m_services, m_sceneId);
    SceneTileStyle m_tileStyle;

    // Kept for the page task's scoped scene only.
    std::vector<model::AnchorRef> m_anchors;

    std::optional<QString> m_editScheduleJobId;
    std::optional<QString> m_scheduleSourceJobId;

    std::unique_ptr<ScenePageSheets> m_sheets = std::make_unique<ScenePageSheets>();
    std::unique_ptr<ScenePageConfirmations> m_confirmations = std::make_unique<ScenePageConfirmations>();

    // The grid's actions; they read the page's state, so they go before it.
    std::unique_ptr<ScenePageActions> m_actions;
    // The page task and the side lists that follow its runs. Last, so that it goes first: it reads
    // and acts on the page's parts above.
    std::unique_ptr<ScenePageLoad> m_load;
};

} // namespace tarvik::scene
