#pragma once

#include "GridMembership.h"
#include "SectionActions.h"
#include "SectionMenus.h"
#include "SectionPlacement.h"
#include "SectionReorder.h"
#include "SectionSheets.h"
#include "TileFrames.h"
#include "WidgetActions.h"
#include "WidgetGridModel.h"
#include "WidgetGridWindow.h"
#include "model/assets/Asset.h"
#include "model/workspace/ScheduleConfig.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// One block of a scene page: a group's schedules, its jobs strips, its title and the grid of its
// other cells, with the state the grid's pieces share (columns and row band through the grid
// model), and the pieces it owns: where its grid lies in the scroll view, the page's callbacks for
// its cells, the reorder of its tiles, their menus, the frames of hovered tiles and the sheets it
// presents. Every change to a cell goes back to the page through those callbacks (`setActions`).
//
// The page sets the inputs; the QML section (AssetGridSection) draws it and calls the invokables
// below, each addressed by cell id. Nothing here observes the store: a new list of cells is applied
// to the grid model row by row.
class AssetGridSectionModel : public QObject, private SectionReorder::Host, private SectionMenus::Host {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle WRITE setSectionTitle NOTIFY sectionTitleChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(LoadingStyle loadingStyle READ loadingStyle WRITE setLoadingStyle NOTIFY loadingStyleChanged)
    Q_PROPERTY(bool isSelectMode READ isSelectMode WRITE setIsSelectMode NOTIFY isSelectModeChanged)
    Q_PROPERTY(bool compactWidth READ compactWidth WRITE setCompactWidth NOTIFY compactWidthChanged)
    // "<cell id>:<item id>" → label; reaches the renderers only in select mode.
    Q_PROPERTY(QVariantMap annotatedItemLabels READ annotatedItemLabels WRITE setAnnotatedItemLabels NOTIFY
                   annotatedItemLabelsChanged)
    Q_PROPERTY(QStringList pulsingScheduleAssetIds READ pulsingScheduleAssetIds WRITE
                   setPulsingScheduleAssetIds NOTIFY pulsingScheduleAssetIdsChanged)
    // [{id, name}]: the scenes a cell may be copied or moved to.
    Q_PROPERTY(QVariantList transferTargetScenes READ transferTargetScenes WRITE setTransferTargetScenes
                   NOTIFY transferTargetScenesChanged)
    Q_PROPERTY(
        QString webRefreshToken READ webRefreshToken WRITE setWebRefreshToken NOTIFY webRefreshTokenChanged)
    Q_PROPERTY(QObject* sceneStream READ sceneStream WRITE setSceneStream NOTIFY sceneStreamChanged)
    // The open world's feature flags for the renderers, or null.
    Q_PROPERTY(QVariant worldFlags READ worldFlags WRITE setWorldFlags NOTIFY worldFlagsChanged)
    // The scene's icon tile style (0 mono dark, 1 paper, 2 hairline), for its icon tiles.
    Q_PROPERTY(int tileStyle READ tileStyle WRITE setTileStyle NOTIFY tileStyleChanged)

    Q_PROPERTY(tarvik::scene::grid::WidgetGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(tarvik::scene::grid::WidgetGridWindowModel* window READ window CONSTANT)
    // [{asset, scheduleId, paused, pulsing, look}] in the order of the cells (look: scheduleTileMap).
    Q_PROPERTY(QVariantList schedules READ schedules NOTIFY schedulesChanged)
    // [widgetAsset]: runner cells, drawn as jobs strips above the title.
    Q_PROPERTY(QVariantList runners READ runners NOTIFY runnersChanged)
    Q_PROPERTY(int gridCount READ gridCount NOTIFY gridCountChanged)
    Q_PROPERTY(bool showsSkeleton READ showsSkeleton NOTIFY showsSkeletonChanged)
    Q_PROPERTY(int skeletonColumns READ skeletonColumns NOTIFY skeletonColumnsChanged)
    // {onAddAsset: true, ...}: the callbacks the page set.
    Q_PROPERTY(QVariantMap availableActions READ availableActions NOTIFY actionsChanged)

    Q_PROPERTY(QString draggedAssetId READ draggedAssetIdText NOTIFY dragChanged)
    Q_PROPERTY(bool hasLocalOrder READ hasLocalOrder NOTIFY dragChanged)
    // {id, assetId, asset, itemId, autoFocus} while the detail sheet is open, else null.
    Q_PROPERTY(QVariant widgetDetailContext READ widgetDetailContext NOTIFY widgetDetailContextChanged)
    // {id, assetId, asset, sceneId} while the sheet is open, else null.
    Q_PROPERTY(QVariant codeViewerContext READ codeViewerContext NOTIFY sheetContextsChanged)
    Q_PROPERTY(QVariant versionTimelineContext READ versionTimelineContext NOTIFY sheetContextsChanged)
    Q_PROPERTY(QVariant cellFactsContext READ cellFactsContext NOTIFY sheetContextsChanged)
    Q_PROPERTY(QVariant cellShareContext READ cellShareContext NOTIFY sheetContextsChanged)
    Q_PROPERTY(QString pendingNewLayerAssetId READ pendingNewLayerAssetId NOTIFY pendingNewLayerAssetChanged)
    // What the cell sheets of this section mark as focused while they show (their "focusedAssetId"
    // property holds the shown cell): the navigation coordinator, set by the page; may be null.
    Q_PROPERTY(QObject* focusTarget READ focusTarget WRITE setFocusTarget NOTIFY focusTargetChanged)
    // The width at the window's trailing edge that the cell sheets leave uncovered (a docked job's
    // rail beside them), set by the page.
    Q_PROPERTY(double sheetTrailingInset READ sheetTrailingInset WRITE setSheetTrailingInset NOTIFY
                   sheetTrailingInsetChanged)

  public:
    enum LoadingStyle { Widgets, Jobs };
    Q_ENUM(LoadingStyle)
    enum Sheet { CodeViewer, VersionTimeline, CellFacts, CellShare };
    Q_ENUM(Sheet)

    explicit AssetGridSectionModel(QObject* parent = nullptr);

    // Inputs.
    void setAssets(std::vector<model::Asset> assets);
    // The same with cells shared with whoever hands them (the records are never changed in place).
    void setCells(std::vector<SharedAsset> cells);
    // New values of some of the section's cells, each keeping its place in the grid: what setAssets
    // does with the whole list changed so, without a look at the other cells. False, changing
    // nothing, when a cell is not the section's or would move.
    bool replaceAssets(const std::vector<model::Asset>& assets);
    // A few cells of the section that go, change (and may move in the grid) or come: what setAssets
    // does with the list so changed, looking at no other cell.
    void changeAssets(const AssetChanges& changes);
    // The section's cells, as the records its grid shares (cells()) or as copies of them.
    const std::vector<SharedAsset>& cells() const { return m_assets; }
    std::vector<model::Asset> assets() const;
    // For fixtures written in QML: a list of widgetAsset values.
    Q_INVOKABLE void setAssetList(const QVariantList& assets);
    void setAnchors(std::vector<model::AnchorRef> anchors);
    void setActions(WidgetActions actions);
    // Moves a cell to a layer (absent: out of any layer); set by the page. Without one the
    // layer entries are not offered.
    using LayerMover = SectionActions::LayerMover;
    void setLayerMover(LayerMover mover);
    // The world a scene belongs to, when the store holds that scene; set by the page.
    using WorldResolver = std::function<std::optional<QString>(const QString& sceneId)>;
    void setWorldResolver(WorldResolver resolver);
    // The further views the type of a cell offers (the asset type catalogue's), for the cells that
    // bring none of their own.
    using ViewSource = SectionActions::ViewSource;
    void setViewSource(ViewSource source) { m_cellActions.setViewSource(std::move(source)); }
    QObject* focusTarget() const { return m_focusTarget; }
    void setFocusTarget(QObject* target) {
        if (m_focusTarget == target)
            return;
        m_focusTarget = target;
        Q_EMIT focusTargetChanged();
    }

    double sheetTrailingInset() const { return m_sheetTrailingInset; }
    void setSheetTrailingInset(double inset) {
        if (m_sheetTrailingInset == inset)
            return;
        m_sheetTrailingInset = inset;
        Q_EMIT sheetTrailingInsetChanged();
    }

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& id);
    QString sectionTitle() const { return m_sectionTitle; }
    void setSectionTitle(const QString& title);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    LoadingStyle loadingStyle() const { return m_loadingStyle; }
    void setLoadingStyle(LoadingStyle style);
    bool isSelectMode() const { return m_isSelectMode; }
    void setIsSelectMode(bool on);
    bool compactWidth() const { return m_compactWidth; }
    void setCompactWidth(bool compact);
    QVariantMap annotatedItemLabels() const { return m_annotatedItemLabels; }
    void setAnnotatedItemLabels(const QVariantMap& labels);
    QStringList pulsingScheduleAssetIds() const { return m_pulsing; }
    void setPulsingScheduleAssetIds(const QStringList& ids);
    QVariantList transferTargetScenes() const { return m_transferTargets; }
    void setTransferTargetScenes(const QVariantList& scenes);
    QString webRefreshToken() const { return m_webRefreshToken; }
    void setWebRefreshToken(const QString& token);
    QObject* sceneStream() const { return m_sceneStream; }
    void setSceneStream(QObject* stream);
    QVariant worldFlags() const { return m_worldFlags; }
    void setWorldFlags(const QVariant& flags);
    int tileStyle() const { return m_tileStyle; }
    void setTileStyle(int style) {
        if (style != m_tileStyle) {
            m_tileStyle = style;
            Q_EMIT tileStyleChanged();
        }
    }

    // Derived and state.
    WidgetGridModel* grid() { return &m_grid; }
    WidgetGridWindowModel* window() { return &m_window; }
    QVariantList schedules() const;
    QVariantList runners() const;
    int gridCount() const { return m_grid.rowCount(); }
    bool showsSkeleton() const;
    int skeletonColumns() const { return m_placement.skeletonColumns(m_compactWidth); }
    QVariantMap availableActions() const { return m_cellActions.available(); }
    const std::optional<QString>& draggedAssetId() const { return m_reorder.dragged(); }
    QString draggedAssetIdText() const { return m_reorder.dragged().value_or(QString()); }
    bool hasLocalOrder() const { return m_reorder.localOrder().has_value(); }
    const std::optional<QStringList>& localAssetOrder() const { return m_reorder.localOrder(); }
    const std::optional<QStringList>& dragBaselineOrder() const { return m_reorder.baselineOrder(); }
    QVariant widgetDetailContext() const;
    QVariant codeViewerContext() const { return sheetContext(CodeViewer); }
    QVariant versionTimelineContext() const { return sheetContext(VersionTimeline); }
    QVariant cellFactsContext() const { return sheetContext(CellFacts); }
    QVariant cellShareContext() const { return sheetContext(CellShare); }
    QString pendingNewLayerAssetId() const { return m_pendingNewLayerAssetId.value_or(QString()); }

    // The visible area: the grid's width, its top measured from the top of the visible scroll area
    // (negative once scrolled past), and the viewport's height (0: unknown, nothing windowed).
    Q_INVOKABLE void setViewport(double gridWidth, double gridMinY, double viewportHeight);
    // The loading skeleton laid out in `width` ([{variant, x, y, width, height}]) and its height.
    Q_INVOKABLE QVariantList skeletonTiles(double width) const;
    Q_INVOKABLE double skeletonHeight() const;
    // The skeleton's width, which sets the column count like the grid's own.
    Q_INVOKABLE void setSkeletonWidth(double width);

    // Taps.
    Q_INVOKABLE void tapTile(const QString& id);
    Q_INVOKABLE void handleTileTap(const QString& id);
    Q_INVOKABLE void openWidgetDetail(const QString& id);
    Q_INVOKABLE void openWidgetDetailItem(const QString& id, const QString& itemId);
    Q_INVOKABLE void closeWidgetDetail();
    // An open-cell request of the navigation: true when this section holds the cell and opened it
    // (the caller then clears the request).
    Q_INVOKABLE bool handleOpenCellRequest(const QString& assetId, bool autoFocus);
    Q_INVOKABLE void openSheet(int sheet, const QString& id);
    Q_INVOKABLE void closeSheet(int sheet);

    // Drag and drop.
    Q_INVOKABLE bool startDrag(const QString& id) { return m_reorder.startDrag(id); }
    // The pointer is over `targetId` at `x` in the target's own coordinates.
    Q_INVOKABLE void dragOver(const QString& targetId, double x) { m_reorder.dragOver(targetId, x); }
    // A drop on a tile: ends the drag and commits the order when it moved.
    Q_INVOKABLE void drop() { m_reorder.drop(); }
    // A drag that ended anywhere but on a tile.
    Q_INVOKABLE void cancelDrag() { m_reorder.cancelDrag(); }

    // Menu entries.
    Q_INVOKABLE void moveToEdge(const QString& id, bool toTop) { m_reorder.moveToEdge(id, toTop); }
    Q_INVOKABLE bool canMoveToEdge() const;
    Q_INVOKABLE bool canMoveToTop(const QString& id) const { return m_reorder.canMoveToTop(id); }
    Q_INVOKABLE bool canMoveToBottom(const QString& id) const { return m_reorder.canMoveToBottom(id); }
    // Runs the release of a local order now (the menu schedules it 0.1 s after a move to an edge).
    Q_INVOKABLE void releaseLocalOrder() { m_reorder.releaseLocalOrder(); }
    Q_INVOKABLE void setSize(const QString& id, int cols, int rows);
    Q_INVOKABLE void setHideTitle(const QString& id, bool hidden) { m_cellActions.setHideTitle(id, hidden); }
    Q_INVOKABLE void setInteractive(const QString& id, bool on) { m_cellActions.setInteractive(id, on); }
    // "Open Scene" of the menu: like the tile's tap, in the world that holds the section's scene.
    Q_INVOKABLE void openLinkedScene(const QString& id);
    // A click on a linked scene's tile: in the world of the section's scene when the store holds it.
    Q_INVOKABLE void openLinkedSceneTile(const QString& id);
    Q_INVOKABLE void transfer(const QString& id, const QString& targetSceneId, bool copy) {
        m_cellActions.transfer(id, targetSceneId, copy);
    }
    Q_INVOKABLE void transferElsewhere(const QString& id, bool copy) {
        m_cellActions.transferElsewhere(id, copy);
    }
    Q_INVOKABLE bool canTransfer() const { return m_cellActions.canTransfer(!m_transferTargets.isEmpty()); }
    Q_INVOKABLE void remove(const QString& id) { m_cellActions.remove(id); }
    Q_INVOKABLE void deleteAsset(const QString& id) { m_cellActions.deleteAsset(id); }
    Q_INVOKABLE void editAsset(const QString& id) { m_cellActions.editAsset(id); }
    // An entry of the cell's sheet that closes it and then acts: Delete, Remove or Edit. The section
    // runs both, so the action is not lost with the sheet.
    Q_INVOKABLE void closeThenRun(tarvik::cells::CellAction action, const QString& id);
    // What the cell's menu offers besides the section's actions: {destructive: "delete" (a note, a
    // to-do list or a file, for good), "remove" (from this scene) or "", select: "select",
    // "deselect" or "" (the selection entry), views: [{id, name, icon}] (further views of the
    // cell's data, when the page builds them)}.
    Q_INVOKABLE QVariantMap menuFacts(const QString& id) const { return m_cellActions.menuFacts(id); }
    // The selection entry: outside select mode it starts select mode from the cell; in select mode
    // it marks or unmarks the cell.
    Q_INVOKABLE void selectFromMenu(const QString& id) { m_cellActions.selectFromMenu(id); }
    Q_INVOKABLE void addWidgetView(const QString& id, const QString& viewId) {
        m_cellActions.addWidgetView(id, viewId);
    }
    // A list item of the cell as a cell of its own.
    Q_INVOKABLE void addItemAsAsset(const QString& id, const QString& itemId) {
        m_cellActions.addItemAsAsset(id, itemId);
    }
    // The views offered for a cell: its own, else its type's.
    std::vector<model::AssetTypeView> viewsOf(const model::Asset& asset) const {
        return m_cellActions.viewsOf(asset);
    }
    Q_INVOKABLE void reconnect(const QString& id) { m_cellActions.reconnect(id); }
    Q_INVOKABLE void annotate(const QString& id) { m_cellActions.annotate(id); }
    Q_INVOKABLE void annotateItem(const QString& id, const QString& itemId) {
        m_cellActions.annotateItem(id, itemId);
    }
    Q_INVOKABLE void annotateAnchor(const QString& id, const QString& anchor, const QString& label) {
        m_cellActions.annotateAnchor(id, anchor, label);
    }
    Q_INVOKABLE void itemAction(const QString& id, const QString& itemId, const QString& actionId) {
        m_cellActions.itemAction(id, itemId, actionId);
    }
    // A list's quick-add row: hands the text to the host and reports the save's outcome on `state`
    // (a QuickAddState: succeed() or fail(message)). False when no host saves it.
    Q_INVOKABLE bool quickAddTodo(const QString& id, const QString& text, QObject* state) {
        return m_cellActions.quickAddTodo(id, text, state);
    }
    Q_INVOKABLE void updateViewConfig(const QString& id, const QVariantMap& viewConfig) {
        m_cellActions.updateViewConfig(id, viewConfig);
    }
    Q_INVOKABLE void addAsset() { m_cellActions.addAsset(); }
    Q_INVOKABLE void requestNewLayer(const QString& id);
    Q_INVOKABLE void clearPendingNewLayer();
    Q_INVOKABLE void moveToLayer(const QString& id, const QVariant& layer) {
        m_cellActions.moveToLayer(id, layer);
    }
    // The scene's layer destinations and layers for a cell's layer entries, from the page.
    void setLayerChoices(cells::AssetLayerChoices choices);
    const cells::AssetLayerChoices& layerChoices() const { return m_menus.layerChoices(); }

    // The widget menu of a cell (linked scenes: "Open Scene" and "Remove"), built again only when
    // its key changes; null for a cell the section does not hold. Owned by the section.
    Q_INVOKABLE tarvik::cells::StableMenu* cellMenu(const QString& id) { return m_menus.menu(id); }
    // A chosen entry of a cell's menu; false for the entries the menu runs by itself (links,
    // share link, translation: CellSheets.runMenuEntry).
    Q_INVOKABLE bool chooseMenuEntry(const QString& id, const QString& action, const QVariant& value);
    // The current size preset of a cell's menu: {cols, rows}.
    Q_INVOKABLE QVariantMap currentSize(const QString& id) const { return m_cellActions.currentSize(id); }
    // Select mode: anchors on a web cell shown as selected ([{anchor, label}]).
    Q_INVOKABLE QVariantList webSelectedAnchors(const QString& id) const;

    // Schedules (by the schedule cell's id).
    Q_INVOKABLE void tapSchedule(const QString& id) { m_cellActions.tapSchedule(id); }
    // A schedule tile's time text for a next run and a reference time, both Unix seconds.
    Q_INVOKABLE QString nextRunText(double nextRunAt, double now) const;
    Q_INVOKABLE void viewScheduleRuns(const QString& id) { m_cellActions.viewScheduleRuns(id); }
    Q_INVOKABLE void toggleSchedulePause(const QString& id) { m_cellActions.toggleSchedulePause(id); }
    Q_INVOKABLE void deleteSchedule(const QString& id) { m_cellActions.deleteSchedule(id); }

    // Jobs strips.
    Q_INVOKABLE void selectJob(const QString& jobId) { m_cellActions.selectJob(jobId); }
    Q_INVOKABLE void viewAllJobs() { m_cellActions.viewAllJobs(); }
    Q_INVOKABLE void scheduleJob(const QString& jobId) { m_cellActions.scheduleJob(jobId); }

    // Tile frames in window coordinates, recorded while hovered (always for interactive pages).
    Q_INVOKABLE void recordFrame(const QString& id, double x, double y, double width, double height) {
        m_frames.record(id, QRectF(x, y, width, height));
    }
    std::optional<QRectF> frameOf(const QString& id) const { return m_frames.find(id); }
    Q_INVOKABLE QVariant frame(const QString& id) const { return m_frames.value(id); }

    // Select-mode labels of whole-cell anchors, by cell id.
    QHash<QString, QString> annotationLabels() const;

  Q_SIGNALS:
    void sceneIdChanged();
    void sectionTitleChanged();
    void isLoadingChanged();
    void loadingStyleChanged();
    void isSelectModeChanged();
    void focusTargetChanged();
    void sheetTrailingInsetChanged();
    void compactWidthChanged();
    void annotatedItemLabelsChanged();
    void pulsingScheduleAssetIdsChanged();
    void transferTargetScenesChanged();
    void webRefreshTokenChanged();
    void sceneStreamChanged();
    void worldFlagsChanged();
    void tileStyleChanged();
    void schedulesChanged();
    void runnersChanged();
    void gridCountChanged();
    void showsSkeletonChanged();
    void skeletonColumnsChanged();
    void actionsChanged();
    void dragChanged();
    void widgetDetailContextChanged();
    void sheetContextsChanged();
    void pendingNewLayerAssetChanged();
    // "Open Scene": the page navigates to the linked scene, in the section's own world.
    void openSceneRequested(const QString& sceneId, const QString& worldId);
    // The asset ids changed (order included): the page offers its pending open-cell request again.
    void assetIdsChanged();

  private:
    const model::Asset* assetById(const QString& id) const;
    void regroup();
    // The schedules and runners, shown apart from the grid.
    void regroupStrips();
    // The grid in its order; with `changed`, the rows of the other cells are known to be equal.
    void applyGridOrder(const QSet<QString>* changed = nullptr);
    void refreshAnnotationLabels();
    void updateSkeletonState(bool oldShows, int oldColumns);
    QVariant sheetContext(Sheet sheet) const;

    // SectionCells
    const model::Asset* cellOf(const QString& id) const override { return assetById(id); }
    bool selecting() const override { return m_isSelectMode; }
    std::optional<QString> annotationLabelOf(const model::Asset& asset) const override;
    QString sectionScene() const override { return m_sceneId; }

    // SectionReorder::Host
    void applyOrder() override { applyGridOrder(); }
    void reorderChanged() override { Q_EMIT dragChanged(); }
    void commitOrder(const QStringList& order) override;

    // SectionMenus::Host
    QStringList offeredEntries() const override;
    std::vector<model::AssetTypeView> typeViews(const model::Asset& asset) const override {
        return m_cellActions.typeViews(asset);
    }

    std::vector<SharedAsset> m_assets;
    std::vector<model::Asset> m_schedules;
    std::vector<model::Asset> m_runners;
    QStringList m_assetIds;
    std::vector<model::AnchorRef> m_anchors;
    SectionActions m_cellActions{*this};
    WorldResolver m_worldResolver;
    QPointer<QObject> m_focusTarget;
    double m_sheetTrailingInset = 0;

    QString m_sceneId;
    QString m_sectionTitle;
    bool m_isLoading = false;
    LoadingStyle m_loadingStyle = Widgets;
    bool m_isSelectMode = false;
    bool m_compactWidth = false;
    QVariantMap m_annotatedItemLabels;
    QStringList m_pulsing;
    QVariantList m_transferTargets;
    QString m_webRefreshToken;
    QPointer<QObject> m_sceneStream;
    QVariant m_worldFlags;
    int m_tileStyle = 0;

    WidgetGridModel m_grid;
    WidgetGridWindowModel m_window{&m_grid};
    SectionPlacement m_placement{m_grid, m_window};

    SectionReorder m_reorder{m_grid, *this};
    SectionMenus m_menus{this, m_grid, *this};
    SectionSheets m_sheets;
    TileFrames m_frames;
    std::optional<QString> m_pendingNewLayerAssetId;
};

} // namespace tarvik::scene::grid
