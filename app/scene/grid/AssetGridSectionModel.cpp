/*
 * Holds a section's cells as shared constant records and derives from them the schedule and runner
 * strips, the grid rows, the tile menus, the select-mode labels and the loading skeleton. New
 * cells enter whole through setCells or in part through replaceAssets and changeAssets; the strips
 * and grid are brought up to date before the menus, and the change of ids is signalled last.
 * Setters read the skeleton's state before they change what it depends on, because its signals
 * come from comparing old with new. Taps, sheets and menu choices arrive by cell id, are looked up
 * among the current records and go on to the sheet state, the reorder or the page's callbacks.
 */
#include "AssetGridSectionModel.h"

#include "GridGeometry.h"
#include "GridMembership.h"
#include "LoadingSkeleton.h"
#include "ScheduleTileLook.h"
#include "TileFacts.h"
#include "WidgetDropDelegate.h"
#include "cells/menu/CellMenuActions.h"
#include "kit/sheet/CloseThenRun.h"
#include "widgets/renderer/AssetRendering.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene::grid {

using model::Asset;

namespace {

// Tells whether the field really changed, so a setter can skip its signal and follow-up work when
// a binding writes the same value again.
template <class T> bool assign(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

AssetGridSectionModel::AssetGridSectionModel(QObject* parent)
    : QObject(parent) {}

std::vector<Asset> AssetGridSectionModel::assets() const {
    std::vector<Asset> out;
    out.reserve(m_assets.size());
    for (const SharedAsset& a : m_assets)
        out.push_back(*a);
    return out;
}

// A linear search in which the first match wins. The pointer belongs to the record in m_assets and
// must not be kept across a call that can replace the cells.
const Asset* AssetGridSectionModel::assetById(const QString& id) const {
    for (const SharedAsset& a : m_assets)
        if (a->id == id)
            return a.get();
    return nullptr;
}

// The list is taken by value, so its assets can be moved into the constant records without a
// further copy.
void AssetGridSectionModel::setAssets(std::vector<Asset> assets) {
    std::vector<SharedAsset> cells;
    cells.reserve(assets.size());
    for (Asset& a : assets)
        cells.push_back(std::make_shared<const Asset>(std::move(a)));
    setCells(std::move(cells));
}

void AssetGridSectionModel::setCells(std::vector<SharedAsset> cells) {
    // Both values must be read before m_assets is replaced. When the first cells arrive during
    // loading, oldShows is true and the new state false, which sends one signal.
    const bool oldShows = showsSkeleton();
    const int oldColumns = skeletonColumns();
    m_assets = std::move(cells);
    const QStringList ids = assetIds(m_assets);
    regroup();
    updateSkeletonState(oldShows, oldColumns);
    // The menus come after regroup, since their keys include the layout of the grid that regroup
    // has just set.
    m_menus.refresh();
    // The comparison includes order, so a mere swap of two cells also signals. It comes last, so a
    // handler that opens a cell finds the records and grid already current.
    if (ids != m_assetIds) {
        m_assetIds = ids;
        Q_EMIT assetIdsChanged();
    }
}

// Works in two passes: first it pairs each held cell with its new value and checks that it keeps
// its place, then it writes. An early false therefore leaves m_assets and the grid as they were,
// and changeAssets can go on with the longer way.
bool AssetGridSectionModel::replaceAssets(const std::vector<Asset>& assets) {
    std::vector<SharedAsset> records;
    records.reserve(assets.size());
    QHash<QString, const SharedAsset*> fresh;
    for (const Asset& a : assets)
        records.push_back(std::make_shared<const Asset>(a));
    // The map stores pointers into records, so it is filled only after that vector has its final
    // size.
    for (const SharedAsset& a : records)
        fresh.insert(a->id, &a);
    std::vector<std::pair<SharedAsset*, const SharedAsset*>> places;
    places.reserve(assets.size());
    for (SharedAsset& held : m_assets) {
        if (const auto found = fresh.constFind(held->id); found != fresh.cend()) {
            if (!keepsGridPlace(*held, ***found))
                return false;
            places.emplace_back(&held, *found);
        }
    }
    // Fewer places than distinct new ids means that some cell is not in this section: with three
    // new values and two found, 2 != 3 gives false. The count is tested first, so the grid is not
    // touched in that case.
    if (places.size() != std::size_t(fresh.size()) || !m_grid.replaceAssets(records))
        return false;
    // Written only once the grid has accepted the values. The held pointers still stand because
    // m_assets has not been resized since they were taken.
    for (auto& [held, value] : places)
        *held = *value;
    // A new value can bring another viewConfig, which is part of the menus' layout, so the layout
    // is marked as changed before the keys are compared.
    m_menus.layoutChanged();
    m_menus.refresh();
    return true;
}

void AssetGridSectionModel::changeAssets(const AssetChanges& changes) {
    if (changes.empty())
        return;
    // With no cell going or coming, the values may be replaced in place. The ids stay the same on
    // this path, so assetIdsChanged is not sent. If a cell would move, replaceAssets returns false
    // and the work below is done.
    if (changes.gone.isEmpty() && changes.came.empty() && replaceAssets(changes.changed))
        return;
    const bool oldShows = showsSkeleton();
    const int oldColumns = skeletonColumns();
    // The rows that take new values; schedules and runners are shown apart from the grid.
    QSet<QString> fresh;
    bool strips = false;
    const auto strip = [](const Asset& a) {
        return a.type && (*a.type == QStringView(kScheduleType) || *a.type == QStringView(kRunnerType));
    };
    // Departing cells are looked at while m_assets still has them; after applyAssetChanges their
    // types would be gone.
    for (const SharedAsset& held : m_assets)
        if (changes.gone.contains(held->id))
            strips = strips || strip(*held);
    for (const Asset& cell : changes.changed) {
        fresh.insert(cell.id);
        // Checks the new value and the held one, since a change of type can enter or leave a
        // strip. A schedule that becomes a note fails the first test and passes the second, and
        // its tile has to leave the schedules.
        strips = strips || strip(cell) || (assetById(cell.id) && strip(*assetById(cell.id)));
    }
    for (const auto& [at, cell] : changes.came) {
        fresh.insert(cell.id);
        strips = strips || strip(cell);
    }
    applyAssetChanges(m_assets, changes);
    if (strips)
        regroupStrips();
    // Rows not named in fresh are taken as equal, so an id left out of the set could keep its old
    // values on screen.
    applyGridOrder(&fresh);
    updateSkeletonState(oldShows, oldColumns);
    m_menus.refresh();
    if (!changes.gone.isEmpty() || !changes.came.empty()) {
        m_assetIds = assetIds(m_assets);
        Q_EMIT assetIdsChanged();
    }
}

// Entries that hold no valid widgetAsset are left out without notice, so the section can end up
// with fewer cells than the list has entries.
void AssetGridSectionModel::setAssetList(const QVariantList& assets) {
    std::vector<Asset> list;
    list.reserve(std::size_t(assets.size()));
    for (const QVariant& v : assets) {
        const auto handle = v.value<widgets::WidgetAsset>();
        if (handle.valid())
            list.push_back(*handle.asset());
    }
    setAssets(std::move(list));
}

void AssetGridSectionModel::regroup() {
    regroupStrips();
    applyGridOrder();
}

// Each group is compared with the one held and signals only when it differs. The schedules and
// runners getters build a new list at each read, so a needless signal would have QML take in the
// whole strip again.
void AssetGridSectionModel::regroupStrips() {
    std::vector<Asset> schedules = scheduleAssets(m_assets);
    if (!(schedules == m_schedules)) {
        m_schedules = std::move(schedules);
        Q_EMIT schedulesChanged();
    }
    std::vector<Asset> runners = runnerAssets(m_assets);
    if (!(runners == m_runners)) {
        m_runners = std::move(runners);
        Q_EMIT runnersChanged();
    }
}

// Lays out the rows by the local order while there is one, else by the cells' own order. The
// labels are set after the rows, so they reach newly added cells too. Without `changed`, no row is
// assumed to be equal.
void AssetGridSectionModel::applyGridOrder(const QSet<QString>* changed) {
    const int before = m_grid.rowCount();
    m_grid.setAssetsFrom(gridOrderOf(m_assets, m_reorder.localOrder()), changed);
    m_menus.layoutChanged();
    refreshAnnotationLabels();
    if (m_grid.rowCount() != before)
        Q_EMIT gridCountChanged();
}

// Anchors are not compared with the old ones; labels and menus are brought up to date at each
// call.
void AssetGridSectionModel::setAnchors(std::vector<model::AnchorRef> anchors) {
    m_anchors = std::move(anchors);
    refreshAnnotationLabels();
    m_menus.refresh();
}

// Empty outside select mode, so handing the result to the grid on leaving that mode also clears
// the old labels. Cells without a label have no key in the map.
QHash<QString, QString> AssetGridSectionModel::annotationLabels() const {
    QHash<QString, QString> labels;
    if (!m_isSelectMode)
        return labels;
    for (const SharedAsset& a : m_assets)
        if (const auto label = annotationLabel(*a, m_anchors))
            labels.insert(a->id, *label);
    return labels;
}

void AssetGridSectionModel::refreshAnnotationLabels() {
    m_grid.setAnnotationLabels(annotationLabels());
}

void AssetGridSectionModel::setActions(WidgetActions actions) {
    m_cellActions.setCallbacks(std::move(actions));
    // The menu key does not include the callbacks, so a mere refresh would find equal keys and
    // keep the old entries.
    m_menus.rebuild(); // other callbacks: other entries
    Q_EMIT actionsChanged();
}

void AssetGridSectionModel::setLayerMover(LayerMover mover) {
    m_cellActions.setLayerMover(std::move(mover));
    m_menus.rebuild();
    Q_EMIT actionsChanged();
}

// Sends no signal and touches no menu: the resolver is first asked when a linked scene is opened.
void AssetGridSectionModel::setWorldResolver(WorldResolver resolver) {
    m_worldResolver = std::move(resolver);
}

void AssetGridSectionModel::setLayerChoices(cells::AssetLayerChoices choices) {
    if (m_menus.setLayerChoices(std::move(choices)))
        m_menus.refresh();
}

void AssetGridSectionModel::setSceneId(const QString& id) {
    if (assign(m_sceneId, id))
        Q_EMIT sceneIdChanged();
}

void AssetGridSectionModel::setSectionTitle(const QString& title) {
    if (assign(m_sectionTitle, title))
        Q_EMIT sectionTitleChanged();
}

// The two signals are independent. Starting to load with cells present changes isLoading but not
// showsSkeleton, as the skeleton needs an empty section.
void AssetGridSectionModel::setIsLoading(bool loading) {
    const bool oldShows = showsSkeleton();
    const int oldColumns = skeletonColumns();
    if (assign(m_isLoading, loading))
        Q_EMIT isLoadingChanged();
    updateSkeletonState(oldShows, oldColumns);
}

void AssetGridSectionModel::setLoadingStyle(LoadingStyle style) {
    if (assign(m_loadingStyle, style))
        Q_EMIT loadingStyleChanged();
}

void AssetGridSectionModel::setIsSelectMode(bool on) {
    if (!assign(m_isSelectMode, on))
        return;
    // Labels and menus follow the new mode before the signal, so its handlers do not meet labels
    // of the old one.
    refreshAnnotationLabels();
    m_menus.refresh();
    Q_EMIT isSelectModeChanged();
}

// The width class feeds skeletonColumns, so the old count is read before the assignment. It has no
// part in showsSkeleton, whose current value can therefore stand in as the old one.
void AssetGridSectionModel::setCompactWidth(bool compact) {
    const int oldColumns = skeletonColumns();
    if (assign(m_compactWidth, compact)) {
        m_menus.rebuild(); // "Extra Large" comes or goes
        Q_EMIT compactWidthChanged();
    }
    updateSkeletonState(showsSkeleton(), oldColumns);
}

void AssetGridSectionModel::setAnnotatedItemLabels(const QVariantMap& labels) {
    if (assign(m_annotatedItemLabels, labels))
        Q_EMIT annotatedItemLabelsChanged();
}

void AssetGridSectionModel::setPulsingScheduleAssetIds(const QStringList& ids) {
    if (!assign(m_pulsing, ids))
        return;
    Q_EMIT pulsingScheduleAssetIdsChanged();
    // The pulsing flag is baked into the maps that schedules() returns, so that list has to be
    // announced again too. Without schedules there is nothing to redraw.
    if (!m_schedules.empty())
        Q_EMIT schedulesChanged();
}

void AssetGridSectionModel::setTransferTargetScenes(const QVariantList& scenes) {
    if (!assign(m_transferTargets, scenes))
        return;
    // The menus hold their own targets for their keys, so these are handed over before the refresh
    // compares them.
    m_menus.setTransferTargets(m_transferTargets);
    m_menus.refresh();
    Q_EMIT transferTargetScenesChanged();
}

void AssetGridSectionModel::setWebRefreshToken(const QString& token) {
    if (assign(m_webRefreshToken, token))
        Q_EMIT webRefreshTokenChanged();
}

void AssetGridSectionModel::setSceneStream(QObject* stream) {
    // m_sceneStream is a QPointer and turns null when the stream is destroyed; setting null after
    // that counts as no change and sends no signal.
    if (m_sceneStream == stream)
        return;
    m_sceneStream = stream;
    Q_EMIT sceneStreamChanged();
}

void AssetGridSectionModel::setWorldFlags(const QVariant& flags) {
    if (assign(m_worldFlags, flags))
        Q_EMIT worldFlagsChanged();
}

QVariantList AssetGridSectionModel::schedules() const {
    QVariantList out;
    for (const Asset& a : m_schedules) {
        // A schedule cell may carry no schedule id; the map then has an empty variant under
        // scheduleId instead of an empty string.
        const auto id = scheduleIdOf(a);
        out.append(QVariantMap{{QStringLiteral("asset"), QVariant::fromValue(widgets::WidgetAsset(a))},
                               {QStringLiteral("scheduleId"), id ? QVariant(*id) : QVariant()},
                               {QStringLiteral("paused"), schedulePaused(a)},
                               {QStringLiteral("pulsing"), m_pulsing.contains(a.id)},
                               {QStringLiteral("look"), scheduleTileMap(scheduleTileLook(a))}});
    }
    return out;
}

QVariantList AssetGridSectionModel::runners() const {
    QVariantList out;
    for (const Asset& a : m_runners)
        out.append(QVariant::fromValue(widgets::WidgetAsset(a)));
    return out;
}

// A reload of a section that already has cells keeps showing them.
bool AssetGridSectionModel::showsSkeleton() const {
    return m_isLoading && m_assets.empty();
}

// Callers pass the state from before their change; values read afterwards would equal the new ones
// and no signal would be sent.
void AssetGridSectionModel::updateSkeletonState(bool oldShows, int oldColumns) {
    if (showsSkeleton() != oldShows)
        Q_EMIT showsSkeletonChanged();
    if (skeletonColumns() != oldColumns)
        Q_EMIT skeletonColumnsChanged();
}

// A new grid width can change the column count the skeleton follows, so the old count is read
// before the placement is updated.
void AssetGridSectionModel::setViewport(double gridWidth, double gridMinY, double viewportHeight) {
    const int oldColumns = skeletonColumns();
    m_placement.place(gridWidth, gridMinY, viewportHeight);
    updateSkeletonState(showsSkeleton(), oldColumns);
}

// The column count comes from the placement and not from `width`, which only scales the frames.
// setSkeletonWidth is what lets a width change the columns.
QVariantList AssetGridSectionModel::skeletonTiles(double width) const {
    return skeletonFrames(skeletonColumns(), width);
}

double AssetGridSectionModel::skeletonHeight() const {
    // The namespace is needed: the bare name would find this method instead of the free function.
    return grid::skeletonHeight(skeletonColumns());
}

void AssetGridSectionModel::setSkeletonWidth(double width) {
    const int oldColumns = skeletonColumns();
    m_placement.setSkeletonWidth(width);
    updateSkeletonState(showsSkeleton(), oldColumns);
}

// Taps -----------------------------------------------------------------------------------------

void AssetGridSectionModel::tapTile(const QString& id) {
    const Asset* asset = assetById(id);
    if (!asset)
        return;
    // In select mode a tap goes to annotate instead of opening the detail, whatever the cell's
    // type. handleTileTap is the variant that makes exceptions by type.
    if (m_isSelectMode) {
        m_cellActions.annotate(id);
        return;
    }
    openWidgetDetail(id);
}

void AssetGridSectionModel::handleTileTap(const QString& id) {
    const Asset* asset = assetById(id);
    if (!asset)
        return;
    // Data and type are tested separately and either one is enough, so a cell typed as a web view
    // counts even when it carries no web data.
    const bool webKind = asset->widgetData && asset->widgetData->is<model::WebWidgetData>();
    const bool webType = asset->type && (*asset->type == u"tarvik/webview" || *asset->type == u"webview");
    if (m_isSelectMode) {
        if (webKind || webType)
            return; // anchors report their own taps
        m_cellActions.annotate(id);
        return;
    }
    // Comes after the select-mode branch, so a to-do list can still be annotated there; outside
    // that mode a tap on it opens no detail.
    if (asset->type && *asset->type == u"tarvik/todolist")
        return;
    // Whether the content keeps the tap depends on the tile's size as well as on the cell, hence
    // the row height and spacing.
    if (contentTileLook(*asset, tileSize(*asset), kRowUnitHeight, kGridSpacing).tapPassThrough)
        return;
    openWidgetDetail(id);
}

void AssetGridSectionModel::openWidgetDetail(const QString& id) {
    if (!assetById(id))
        return;
    m_sheets.openDetail(id, {}, false);
    Q_EMIT widgetDetailContextChanged();
}

void AssetGridSectionModel::openWidgetDetailItem(const QString& id, const QString& itemId) {
    if (!assetById(id))
        return;
    m_sheets.openDetail(id, itemId, false);
    Q_EMIT widgetDetailContextChanged();
}

void AssetGridSectionModel::closeWidgetDetail() {
    // closeDetail tells whether something was closed, so a repeated close sends no second signal.
    if (m_sheets.closeDetail())
        Q_EMIT widgetDetailContextChanged();
}

// False while the section does not hold the cell, which lets the page keep its request and offer
// it again after assetIdsChanged.
bool AssetGridSectionModel::handleOpenCellRequest(const QString& assetId, bool autoFocus) {
    if (!assetById(assetId))
        return false;
    m_sheets.openDetail(assetId, {}, autoFocus);
    Q_EMIT widgetDetailContextChanged();
    return true;
}

QVariant AssetGridSectionModel::widgetDetailContext() const {
    const auto& detail = m_sheets.detail();
    // The sheet state remembers an id, not a record, so each read shows the cell's current values
    // and yields null once the cell has gone.
    const Asset* asset = detail ? assetById(detail->assetId) : nullptr;
    return asset ? m_sheets.detailContext(*asset, m_sceneId) : QVariant();
}

// Ties the enum to the number of sheets SectionSheets keeps: CellShare is 3, so the count must be
// 4. A sheet added after CellShare also needs the upper bound in openSheet and closeSheet moved.
static_assert(AssetGridSectionModel::CellShare + 1 == SectionSheets::kSheetCount);

void AssetGridSectionModel::openSheet(int sheet, const QString& id) {
    // QML passes the sheet as a plain number, so values outside 0 to 3 are turned away before they
    // reach the sheet state.
    if (sheet < CodeViewer || sheet > CellShare || !assetById(id))
        return;
    m_sheets.open(sheet, id);
    Q_EMIT sheetContextsChanged();
}

void AssetGridSectionModel::closeSheet(int sheet) {
    if (sheet < CodeViewer || sheet > CellShare)
        return;
    if (m_sheets.close(sheet))
        Q_EMIT sheetContextsChanged();
}

QVariant AssetGridSectionModel::sheetContext(Sheet sheet) const {
    const std::optional<QString> assetId = m_sheets.assetOf(sheet);
    const Asset* asset = assetId ? assetById(*assetId) : nullptr;
    return asset ? m_sheets.sheetContext(sheet, *asset, m_sceneId) : QVariant();
}

// Moving tiles ---------------------------------------------------------------------------------

void AssetGridSectionModel::commitOrder(const QStringList& order) {
    // Without the callback the new order is not reported anywhere. The ids are paired with the
    // current cells to form the entries the page receives.
    if (const auto& reorder = m_cellActions.callbacks().onBatchReorder)
        reorder(reorderEntries(order, m_assets));
}

bool AssetGridSectionModel::canMoveToEdge() const {
    // Moving to an edge needs a second cell to move past.
    return bool(m_cellActions.callbacks().onBatchReorder) && m_grid.rowCount() >= 2;
}

// Menu entries ---------------------------------------------------------------------------------

void AssetGridSectionModel::setSize(const QString& id, int cols, int rows) {
    if (!assetById(id))
        return;
    // A drag in progress is ended first, so the resize does not reach the page in the middle of a
    // reorder.
    m_reorder.cancelDrag();
    m_cellActions.setSize(id, cols, rows);
}

void AssetGridSectionModel::openLinkedScene(const QString& id) {
    // The menu's "Open Scene" and the tile's own tap open the linked scene alike: in the world that
    // holds the section's scene (a sub-scene's id is not a world id), else under the section's id.
    openLinkedSceneTile(id);
}

void AssetGridSectionModel::openLinkedSceneTile(const QString& id) {
    const Asset* asset = assetById(id);
    if (!asset || !asset->externalId)
        return;
    // The section's own scene is looked up, not the linked one. If it is s1 in world w1, the
    // signal carries w1; with no resolver, or no answer from it, the signal carries s1.
    std::optional<QString> world = m_worldResolver ? m_worldResolver(m_sceneId) : std::nullopt;
    // Copies: opening the scene gives this section other cells, or ends it.
    const QString target = *asset->externalId;
    const QString inWorld = world.value_or(m_sceneId);
    Q_EMIT openSceneRequested(target, inWorld);
}

// The three callbacks are matched by position, as delete, remove and edit, and share one
// signature, so the compiler would not notice a swap. They take the id and look the cell up again
// when they run, not when the entry is chosen.
void AssetGridSectionModel::closeThenRun(cells::CellAction action, const QString& id) {
    cells::closeSheetThenRun(this, action, id, [this] { closeWidgetDetail(); },
                             {[this](const QString& cell) { deleteAsset(cell); },
                              [this](const QString& cell) { remove(cell); },
                              [this](const QString& cell) { editAsset(cell); }});
}

void AssetGridSectionModel::requestNewLayer(const QString& id) {
    // Asking again for the same cell sends no signal, while another cell replaces the pending one.
    // Nothing pending compares unequal to an id.
    if (!assetById(id) || m_pendingNewLayerAssetId == id)
        return;
    m_pendingNewLayerAssetId = id;
    Q_EMIT pendingNewLayerAssetChanged();
}

void AssetGridSectionModel::clearPendingNewLayer() {
    if (!m_pendingNewLayerAssetId)
        return;
    m_pendingNewLayerAssetId.reset();
    Q_EMIT pendingNewLayerAssetChanged();
}

QVariantList AssetGridSectionModel::webSelectedAnchors(const QString& id) const {
    QVariantList out;
    if (!m_isSelectMode)
        return out;
    // Anchors without an anchor value mean the whole cell and are skipped here. An anchor without
    // a name is kept, with an empty label.
    for (const model::AnchorRef& a : m_anchors)
        if (a.assetId == id && a.anchor)
            out.append(QVariantMap{{QStringLiteral("anchor"), *a.anchor},
                                   {QStringLiteral("label"), a.name.value_or(QString())}});
    return out;
}

// Tile menus -----------------------------------------------------------------------------------

std::optional<QString> AssetGridSectionModel::annotationLabelOf(const Asset& asset) const {
    return annotationLabel(asset, m_anchors);
}

// Sharing needs no callback from the page, so it is offered unconditionally; the rest depends on
// the callbacks and on whether there is a second cell to move past.
QStringList AssetGridSectionModel::offeredEntries() const {
    QStringList offered{u"share"_s}; // the section presents the share sheet
    offered += m_cellActions.offeredEntries(canMoveToEdge());
    return offered;
}

// Handles the actions that touch the section's own sheets, tile order, linked scenes or pending
// layer, and passes the others to m_cellActions. A cell that has gone counts as handled, so the
// menu does not try to run the entry itself.
bool AssetGridSectionModel::chooseMenuEntry(const QString& id, const QString& actionText,
                                            const QVariant& value) {
    if (!assetById(id))
        return true;
    const auto action = cells::cellActionFromText(actionText);
    if (!action)
        return false;
    using A = cells::CellAction;
    switch (*action) {
    case A::Facts:
        openSheet(CellFacts, id);
        break;
    case A::History:
        openSheet(VersionTimeline, id);
        break;
    case A::Share:
        openSheet(CellShare, id);
        break;
    case A::Code:
        openSheet(CodeViewer, id);
        break;
    case A::OpenScene:
        openLinkedScene(id);
        break;
    case A::SetSize: {
        // A value of {cols: 2, rows: 3} calls setSize with 2 and 3; a value that is no map gives 0
        // for both.
        const QVariantMap size = value.toMap();
        setSize(id, size.value(u"cols"_s).toInt(), size.value(u"rows"_s).toInt());
        break;
    }
    case A::MoveToTop:
    case A::MoveToBottom:
        // The move comes before the timer starts, so there is a local order to release when it
        // fires. The section is the timer's context, which cancels the call if the section is
        // destroyed first.
        moveToEdge(id, *action == A::MoveToTop);
        // The moved order holds while the tiles move there.
        QTimer::singleShot(100, this, &AssetGridSectionModel::releaseLocalOrder);
        break;
    case A::NewLayer:
        requestNewLayer(id);
        break;
    default:
        // The result is passed through, so an action that m_cellActions does not run either goes
        // back to the menu as false.
        return m_cellActions.runMenuEntry(*action, id, value);
    }
    return true;
}

QString AssetGridSectionModel::nextRunText(double nextRunAt, double now) const {
    // Qualified because this method hides the free function of the same name. The reference time
    // comes from the caller, so the text changes only when QML asks again with a later `now`.
    return grid::nextRunText(model::TKDate::fromUnix(nextRunAt), model::TKDate::fromUnix(now));
}

} // namespace tarvik::scene::grid
