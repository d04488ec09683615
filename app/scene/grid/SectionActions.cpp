/*
 * Connects a section's menus, taps and rows, which know only ids, to callbacks that mostly need
 * the cell itself. A typical method finds the cell through `m_host` at the moment of the call,
 * checks that its callback is set, and then hands the cell over; if either is absent, nothing
 * happens. available(), offeredEntries() and menuFacts() tell a view beforehand what can be done,
 * so their conditions have to match those of the methods that act. runMenuEntry() routes a chosen
 * menu entry to those same methods.
 */
#include "SectionActions.h"

#include "GridMembership.h"
#include "widgets/renderer/AssetRendering.h"
#include "widgets/table/TableViewModel.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene::grid {

using model::Asset;

namespace {

// Finds a list item by id and returns a pointer into the asset's widget data, valid only as long
// as that data is. Null covers a cell without data, data that is not a list, and an unknown id.
const model::ListWidgetItem* listItem(const Asset& asset, const QString& itemId) {
    if (!asset.widgetData)
        return nullptr;
    const model::ListWidgetData* list = asset.widgetData->as<model::ListWidgetData>();
    // List data may sit inside a fallback wrapper. One level is unwrapped, so both forms are
    // searched alike; tappedItem() does the same for tables.
    if (!list)
        if (const auto* fallback = asset.widgetData->as<model::WidgetDataFallback>())
            list = fallback->wrapped->as<model::ListWidgetData>();
    if (!list)
        return nullptr;
    for (const model::ListWidgetItem& item : list->items)
        if (item.id() == itemId)
            return &item;
    return nullptr;
}

// The item a tap on a row hands over: a list's item, or a table's row (found by its row id) made
// into one.
std::optional<model::ListWidgetItem> tappedItem(const Asset& asset, const QString& itemId) {
    // The result is a copy because an item made from a table row is stored nowhere that a pointer
    // could lead to.
    if (const model::ListWidgetItem* item = listItem(asset, itemId))
        return *item;
    if (!asset.widgetData)
        return std::nullopt;
    const model::TableWidgetData* table = asset.widgetData->as<model::TableWidgetData>();
    if (!table)
        if (const auto* fallback = asset.widgetData->as<model::WidgetDataFallback>())
            table = fallback->wrapped->as<model::TableWidgetData>();
    if (!table || !table->rowIds)
        return std::nullopt;
    // Both lengths bound the loop, since the ids and the rows are separate lists: with 3 ids and 2
    // rows, the third id is never matched and no missing row is read.
    for (size_t row = 0; row < table->rowIds->size() && row < table->rows.size(); ++row)
        if ((*table->rowIds)[row] == itemId)
            return tarvik::widgets::TableViewModel::rowListItem(*table, static_cast<int>(row));
    return std::nullopt;
}

} // namespace

// A schedule is known to the schedule callbacks by the cell's external id, not by the cell's own
// id.
std::optional<QString> scheduleIdOf(const Asset& asset) {
    return asset.externalId;
}

bool schedulePaused(const Asset& asset) {
    if (!asset.fields)
        return false;
    const model::AnyCodable* value = asset.fields->find(QStringLiteral("enabled"));
    if (!value)
        return false;
    const std::optional<bool> enabled = value->boolValue();
    // Only an explicit false means paused, the same rule scheduleTileLook() follows, so the tile
    // and the pause action agree on the state.
    return enabled && !*enabled;
}

QVariantMap SectionActions::available() const {
    // The values are taken at the time of the call, so a map read earlier does not follow later
    // changes of the callbacks. "layerMove" reports `m_layerMover`, which is held apart from the
    // other callbacks.
    const WidgetActions& a = m_actions;
    return {
        {QStringLiteral("onAddAsset"), bool(a.onAddAsset)},
        {QStringLiteral("onRemoveAsset"), bool(a.onRemoveAsset)},
        {QStringLiteral("onDeleteAsset"), bool(a.onDeleteAsset)},
        {QStringLiteral("onReconnect"), bool(a.onReconnect)},
        {QStringLiteral("onAnnotate"), bool(a.onAnnotate)},
        {QStringLiteral("onAnnotateItem"), bool(a.onAnnotateItem)},
        {QStringLiteral("onAnnotateAnchor"), bool(a.onAnnotateAnchor)},
        {QStringLiteral("onUpdateViewConfig"), bool(a.onUpdateViewConfig)},
        {QStringLiteral("onBatchReorder"), bool(a.onBatchReorder)},
        {QStringLiteral("onEditAsset"), bool(a.onEditAsset)},
        {QStringLiteral("onEnterSelectMode"), bool(a.onEnterSelectMode)},
        {QStringLiteral("onAddWidgetView"), bool(a.onAddWidgetView)},
        {QStringLiteral("onAddItemAsAsset"), bool(a.onAddItemAsAsset)},
        {QStringLiteral("onItemAction"), bool(a.onItemAction)},
        {QStringLiteral("onQuickAddTodo"), bool(a.onQuickAddTodo)},
        {QStringLiteral("onTransferAsset"), bool(a.onTransferAsset)},
        {QStringLiteral("onTransferAssetElsewhere"), bool(a.onTransferAssetElsewhere)},
        {QStringLiteral("onSelectJobId"), bool(a.onSelectJobId)},
        {QStringLiteral("onViewAllJobs"), bool(a.onViewAllJobs)},
        {QStringLiteral("onScheduleJobId"), bool(a.onScheduleJobId)},
        {QStringLiteral("layerMove"), bool(m_layerMover)},
    };
}

QStringList SectionActions::offeredEntries(bool movesToEdge) const {
    // One callback can stand behind several entries: `onUpdateViewConfig` alone offers setSize,
    // setHideTitle and setInteractive, and the layer mover offers two. Whether a cell can move to
    // an edge is the caller's to say. The order of this table is the order of the result.
    const struct {
        bool offered;
        const char16_t* name;
    } callbacks[] = {
        {bool(m_actions.onEditAsset), u"editAsset"},
        {bool(m_actions.onDeleteAsset), u"deleteAsset"},
        {bool(m_actions.onRemoveAsset), u"removeAsset"},
        {bool(m_actions.onEnterSelectMode), u"enterSelectMode"},
        {bool(m_actions.onAnnotate), u"annotate"},
        {bool(m_actions.onAddWidgetView), u"addWidgetView"},
        {bool(m_actions.onUpdateViewConfig), u"setSize"},
        {bool(m_actions.onUpdateViewConfig), u"setHideTitle"},
        {bool(m_actions.onUpdateViewConfig), u"setInteractive"},
        {movesToEdge, u"moveToEdge"},
        {bool(m_actions.onTransferAsset), u"transferAsset"},
        {bool(m_actions.onTransferAssetElsewhere), u"transferAssetElsewhere"},
        {bool(m_layerMover), u"setAssetLayer"},
        {bool(m_layerMover), u"newLayer"},
    };
    QStringList offered;
    for (const auto& c : callbacks)
        if (c.offered)
            offered << QString::fromUtf16(c.name);
    return offered;
}

// The common way out for view config changes. It looks the cell up and tests the callback itself,
// so the setters below need no test of the callback.
void SectionActions::sendViewConfig(const QString& id, const model::AssetViewConfig& config) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onUpdateViewConfig)
        m_actions.onUpdateViewConfig(*asset, config);
}

void SectionActions::setSize(const QString& id, int cols, int rows) const {
    // withSize() is given the current cell and yields a whole config, so the callback gets a full
    // config and not just the changed size.
    if (const Asset* asset = m_host.cellOf(id))
        sendViewConfig(id, withSize(*asset, cols, rows));
}

void SectionActions::setHideTitle(const QString& id, bool hidden) const {
    if (const Asset* asset = m_host.cellOf(id))
        sendViewConfig(id, withHideTitle(*asset, hidden));
}

void SectionActions::setInteractive(const QString& id, bool on) const {
    if (const Asset* asset = m_host.cellOf(id))
        sendViewConfig(id, withInteractive(*asset, on));
}

void SectionActions::updateViewConfig(const QString& id, const QVariantMap& viewConfig) const {
    // Here the config comes from the map alone; the cell's present config is not merged in, so the
    // caller has to pass everything it wants kept.
    sendViewConfig(id, widgets::viewConfigFromMap(viewConfig));
}

QVariantMap SectionActions::currentSize(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    qint64 cols = 1;
    qint64 rows = 1;
    if (asset && asset->viewConfig) {
        // Stored sizes below 1 are raised to 1, so a stored 0 by 2 reads as 1 by 2. A cell that is
        // unknown or has no view config reads as 1 by 1.
        cols = std::max<qint64>(asset->viewConfig->widgetSize, 1);
        rows = std::max<qint64>(asset->viewConfig->widgetRows, 1);
    }
    return {{QStringLiteral("cols"), cols}, {QStringLiteral("rows"), rows}};
}

bool SectionActions::canTransfer(bool hasTargetScenes) const {
    // `onTransferAsset` is required in either case. Without target scenes in the list,
    // `onTransferAssetElsewhere` must be set as well, as there would otherwise be nowhere to send
    // the cell.
    return m_actions.onTransferAsset && (hasTargetScenes || m_actions.onTransferAssetElsewhere);
}

void SectionActions::transfer(const QString& id, const QString& targetSceneId, bool copy) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onTransferAsset)
        m_actions.onTransferAsset(*asset, targetSceneId,
                                  copy ? api::AssetTransferMode::copy : api::AssetTransferMode::move);
}

void SectionActions::transferElsewhere(const QString& id, bool copy) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onTransferAssetElsewhere)
        m_actions.onTransferAssetElsewhere(*asset, copy ? api::AssetTransferMode::copy
                                                        : api::AssetTransferMode::move);
}

void SectionActions::remove(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onRemoveAsset)
        m_actions.onRemoveAsset(*asset);
}

void SectionActions::deleteAsset(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onDeleteAsset)
        m_actions.onDeleteAsset(*asset);
}

void SectionActions::editAsset(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onEditAsset)
        m_actions.onEditAsset(*asset);
}

QVariantMap SectionActions::menuFacts(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    // An unknown id gives an empty map, without even the keys, unlike a known cell for which
    // nothing is offered.
    if (!asset)
        return {};
    // Notes, to-do lists and files live only here, so their menu deletes them for good; any other
    // cell is only taken off this scene (its source stays).
    static const QStringList deletedForGood{u"tarvik/note"_s, u"tarvik/todolist"_s, u"tarvik/file"_s};
    QString destructive;
    // A note with both callbacks set offers "delete". Without `onDeleteAsset` it falls back to
    // "remove", and with neither the entry stays empty.
    if (asset->type && deletedForGood.contains(*asset->type) && m_actions.onDeleteAsset)
        destructive = u"delete"_s;
    else if (m_actions.onRemoveAsset)
        destructive = u"remove"_s;
    QString select;
    // Outside select mode the entry would start it, so `onEnterSelectMode` is needed; inside, it
    // toggles the cell through `onAnnotate`. An empty string means no entry. selectFromMenu()
    // branches on the same two conditions, so a change here belongs there too.
    if (!m_host.selecting() && m_actions.onEnterSelectMode)
        select = u"select"_s;
    else if (m_host.selecting() && m_actions.onAnnotate)
        select = m_host.annotationLabelOf(*asset) ? u"deselect"_s : u"select"_s;
    QVariantList views;
    if (m_actions.onAddWidgetView)
        for (const model::AssetTypeView& view : viewsOf(*asset))
            views.append(QVariantMap{{u"id"_s, view.id}, {u"name"_s, view.name}, {u"icon"_s, view.icon}});
    return {{u"destructive"_s, destructive}, {u"select"_s, select}, {u"views"_s, views}};
}

void SectionActions::selectFromMenu(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset)
        return;
    if (!m_host.selecting()) {
        if (m_actions.onEnterSelectMode)
            m_actions.onEnterSelectMode(*asset);
    } else if (m_actions.onAnnotate) {
        m_actions.onAnnotate(*asset);
    }
}

void SectionActions::addWidgetView(const QString& id, const QString& viewId) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset || !m_actions.onAddWidgetView)
        return;
    // The id is searched in the same viewsOf() list that menuFacts() offers, so an offered view
    // can be found again here. An id no longer in that list does nothing.
    for (const model::AssetTypeView& view : viewsOf(*asset))
        if (view.id == viewId) {
            m_actions.onAddWidgetView(*asset, view);
            return;
        }
}

std::vector<model::AssetTypeView> SectionActions::viewsOf(const Asset& asset) const {
    // The cell's own views replace those of its type and are not joined with them. An empty list
    // counts as none, so the type's views are used.
    if (asset.availableViews && !asset.availableViews->empty())
        return *asset.availableViews;
    return typeViews(asset);
}

void SectionActions::addItemAsAsset(const QString& id, const QString& itemId) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset || !m_actions.onAddItemAsAsset)
        return;
    // Only list items are searched here, not table rows, so a row id of a table adds nothing.
    if (const model::ListWidgetItem* item = listItem(*asset, itemId))
        m_actions.onAddItemAsAsset(*asset, item->title(), item->externalId(), item->url());
}

void SectionActions::reconnect(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onReconnect)
        m_actions.onReconnect(*asset);
}

void SectionActions::annotate(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && m_actions.onAnnotate)
        m_actions.onAnnotate(*asset);
}

void SectionActions::annotateItem(const QString& id, const QString& itemId) const {
    const Asset* asset = m_host.cellOf(id);
    // Taps on items count as annotations only while the section is selecting; at other times they
    // are dropped here.
    if (!asset || !m_host.selecting() || !m_actions.onAnnotateItem)
        return;
    // tappedItem() also covers table rows, so a tapped row is annotated in the same form as a list
    // item.
    if (const auto item = tappedItem(*asset, itemId))
        m_actions.onAnnotateItem(asset->id, *item);
}

void SectionActions::annotateAnchor(const QString& id, const QString& anchor, const QString& label) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset || !m_host.selecting())
        return;
    // An empty anchor stands for the cell as a whole and takes the same callback as annotate().
    if (anchor.isEmpty()) {
        if (m_actions.onAnnotate)
            m_actions.onAnnotate(*asset);
    } else if (m_actions.onAnnotateAnchor) {
        // A null label becomes no label at all, while an empty but non-null one is passed on as an
        // empty string.
        m_actions.onAnnotateAnchor(asset->id, anchor, label.isNull() ? std::nullopt : std::optional(label));
    }
}

void SectionActions::itemAction(const QString& id, const QString& itemId, const QString& actionId) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset || !m_actions.onItemAction)
        return;
    const model::ListWidgetItem* item = listItem(*asset, itemId);
    if (!item || !item->actions)
        return;
    // The action's id is matched within the item's own actions, and the first match ends the
    // search. Returning right after the callback also means the item and its list are not read
    // again, should the callback have changed the cell.
    for (const model::ListWidgetItemAction& action : *item->actions)
        if (action.id == actionId) {
            m_actions.onItemAction(*asset, *item, action);
            return;
        }
}

bool SectionActions::quickAddTodo(const QString& id, const QString& text, QObject* state) const {
    const Asset* asset = m_host.cellOf(id);
    // False means the text was not handed on and no reply will reach `state`; true only means it
    // was handed on, with the outcome reported later through succeed or fail.
    if (!asset || !m_actions.onQuickAddTodo)
        return false;
    // The reply may come after the row is destroyed. A QPointer turns null when its object is
    // deleted, so the callback can tell, where a plain pointer would dangle.
    QPointer<QObject> row(state);
    m_actions.onQuickAddTodo(*asset, text, [row](std::optional<QString> error) {
        if (!row)
            return; // the row went away meanwhile
        // Having an error at all decides the outcome, so even an empty message counts as a
        // failure. Both methods are found by name at run time: renaming them in the row's object
        // would not stop the build.
        if (error)
            QMetaObject::invokeMethod(row, "fail", Q_ARG(QString, *error));
        else
            QMetaObject::invokeMethod(row, "succeed");
    });
    return true;
}

void SectionActions::addAsset() const {
    if (m_actions.onAddAsset)
        m_actions.onAddAsset();
}

void SectionActions::moveToLayer(const QString& id, const QVariant& layer) const {
    const Asset* asset = m_host.cellOf(id);
    if (!asset || !m_layerMover)
        return;
    // An undefined or null value from QML becomes an empty optional, which is still sent to the
    // mover and not treated as a missing argument.
    const std::optional<QString> value =
        layer.isValid() && !layer.isNull() ? std::optional(layer.toString()) : std::nullopt;
    m_layerMover(*asset, m_host.sectionScene(), value);
}

std::vector<model::AssetTypeView> SectionActions::typeViews(const Asset& asset) const {
    // Without a view source there are no views of the type, so only a cell with its own list has
    // any to offer.
    return m_viewSource ? m_viewSource(asset) : std::vector<model::AssetTypeView>{};
}

// The result tells whether the action is one handled here, not whether it had an effect: a known
// action on a missing cell or with an unset callback still returns true. How `value` is read
// depends on the action.
bool SectionActions::runMenuEntry(cells::CellAction action, const QString& id, const QVariant& value) const {
    using A = cells::CellAction;
    switch (action) {
    case A::Select:
        selectFromMenu(id);
        break;
    case A::Annotate:
        annotate(id);
        break;
    case A::EditAsset:
        editAsset(id);
        break;
    case A::AddView:
        addWidgetView(id, value.toString());
        break;
    case A::SetHideTitle:
        setHideTitle(id, value.toBool());
        break;
    case A::SetInteractive:
        setInteractive(id, value.toBool());
        break;
    case A::Transfer: {
        const QVariantMap target = value.toMap();
        // Only the exact mode "copy" copies; any other mode, or none, moves the cell.
        // TransferElsewhere below reads its plain string the same way.
        transfer(id, target.value(u"sceneId"_s).toString(), target.value(u"mode"_s).toString() == u"copy"_s);
        break;
    }
    case A::TransferElsewhere:
        transferElsewhere(id, value.toString() == u"copy"_s);
        break;
    case A::SetAssetLayer:
        moveToLayer(id, value);
        break;
    case A::DeleteAsset:
        deleteAsset(id);
        break;
    case A::RemoveAsset:
        remove(id);
        break;
    default:
        // False leaves the entry to the caller, so a newly added action is reported as unhandled
        // until it gets a case here.
        return false;
    }
    return true;
}

void SectionActions::tapSchedule(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    // A cell without an external id has no schedule to act on, and the optional must hold a value
    // before it is dereferenced. The other schedule methods test it the same way.
    if (asset && scheduleIdOf(*asset) && m_actions.onTapSchedule)
        m_actions.onTapSchedule(m_host.sectionScene(), *scheduleIdOf(*asset));
}

void SectionActions::viewScheduleRuns(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && scheduleIdOf(*asset) && m_actions.onViewScheduleRuns)
        m_actions.onViewScheduleRuns(m_host.sectionScene(), *scheduleIdOf(*asset));
}

void SectionActions::toggleSchedulePause(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && scheduleIdOf(*asset) && m_actions.onToggleSchedulePause)
        m_actions.onToggleSchedulePause(*scheduleIdOf(*asset), schedulePaused(*asset));
}

void SectionActions::deleteSchedule(const QString& id) const {
    const Asset* asset = m_host.cellOf(id);
    if (asset && scheduleIdOf(*asset) && m_actions.onDeleteSchedule)
        m_actions.onDeleteSchedule(*scheduleIdOf(*asset));
}

// Job ids go straight to the callback without a cell lookup, so a job need not have a cell in this
// section; scheduleJob() works the same way.
void SectionActions::selectJob(const QString& jobId) const {
    if (m_actions.onSelectJobId)
        m_actions.onSelectJobId(jobId);
}

void SectionActions::viewAllJobs() const {
    if (m_actions.onViewAllJobs)
        m_actions.onViewAllJobs();
}

void SectionActions::scheduleJob(const QString& jobId) const {
    if (m_actions.onScheduleJobId)
        m_actions.onScheduleJobId(jobId);
}

} // namespace tarvik::scene::grid
