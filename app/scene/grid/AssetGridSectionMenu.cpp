// The widget menus of a section's tiles: each built from the cell, the section's state and the
// page's callbacks, kept while its key holds, and what a chosen entry does.
#include "AssetGridSectionModel.h"

#include "GridMembership.h"
#include "cells/menu/CellMenuActions.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene::grid {

using model::Asset;

namespace {

// An asset without a type compares unequal here, so it gets the full widget menu.
bool isLinkedScene(const Asset& asset) {
    return asset.type == u"tarvik/scene"_s;
}

} // namespace

// Gathers the state that a cell's entries depend on, for StableMenu to compare with what it last
// saw. State that changes the entries but is missing from the key would leave an old menu in
// place.
cells::WidgetMenuKey AssetGridSectionModel::menuKey(const Asset& asset) const {
    cells::WidgetMenuKey key;
    key.asset = asset;
    key.layers = m_layerChoices;
    // Targets come from QML as loose maps; a missing id or name becomes an empty string rather
    // than dropping the target.
    for (const QVariant& v : m_transferTargets) {
        const QVariantMap scene = v.toMap();
        key.transferTargets.emplace_back(scene.value(u"id"_s).toString(), scene.value(u"name"_s).toString());
    }
    key.isSelectMode = m_isSelectMode;
    // Left unset outside select mode, so a change of anchors there does not alter the key.
    if (m_isSelectMode)
        key.annotationLabel = annotationLabel(asset, m_anchors);
    // The slots of all grid rows are gathered once and then reused by the keys of the other cells.
    // Without this, refreshing 50 menus over 50 rows would read 2500 rows instead of 50. It has to
    // be reset whenever a row's id, place or viewConfig changes.
    if (!m_menuLayout) {
        const int count = m_grid.rowCount();
        std::vector<cells::WidgetMenuLayout::Slot> slots;
        slots.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row) {
            const Asset& cell = m_grid.assetAt(row);
            slots.emplace_back(cell.id, cell.viewConfig);
        }
        m_menuLayout = cells::WidgetMenuLayout(std::move(slots));
    }
    key.layout = *m_menuLayout;
    // Other cells keep the default state, so a translation does not touch their keys.
    if (asset.isWebView())
        key.translation = cells::translateMenuState(asset.id, widgets::web::TranslationStore::shared());
    return key;
}

// Linked scenes leave early with a short fixed list. Other cells have their facts collected into a
// WidgetMenuInput, and widgetMenuEntries decides which entries follow from it.
std::vector<cells::WidgetMenuEntry> AssetGridSectionModel::menuEntries(const Asset& asset) const {
    if (isLinkedScene(asset)) {
        std::vector<cells::WidgetMenuEntry> entries{cells::WidgetMenuEntry::item(
            cells::CellAction::OpenScene, u"Open Scene"_s, u"arrow.right.circle"_s)};
        // The divider goes in together with Remove, so a menu without that callback does not end
        // in a bare separator.
        if (m_actions.onRemoveAsset) {
            cells::WidgetMenuEntry divider;
            divider.kind = cells::WidgetMenuEntry::Kind::separator;
            entries.push_back(divider);
            auto remove =
                cells::WidgetMenuEntry::item(cells::CellAction::RemoveAsset, u"Remove"_s, u"minus.circle"_s);
            remove.destructive = true;
            entries.push_back(std::move(remove));
        }
        return entries;
    }
    cells::WidgetMenuInput in;
    in.asset = asset;
    in.surface = cells::WidgetMenuInput::Surface::grid;
    in.layerChoices = m_layerChoices;
    // Targets, translation and label are taken from the key instead of being worked out again, so
    // the entries agree with the state they are compared by.
    const cells::WidgetMenuKey key = menuKey(asset);
    in.transferTargets = key.transferTargets;
    in.translation = key.translation;
    in.isSelectMode = m_isSelectMode;
    in.annotationLabel = key.annotationLabel;
    const QStringList ids = m_grid.ids();
    // first() and last() need a list that is not empty, hence the test before them. In a grid of
    // a, b, c the cell a can only move down, c only up and b both ways.
    in.canMoveToTop = !ids.isEmpty() && ids.first() != asset.id;
    in.canMoveToBottom = !ids.isEmpty() && ids.last() != asset.id;
    in.regularWidth = m_grid.columns() >= 8;
    // The view source is asked only when the page can add a view; without a source the list stays
    // empty.
    if (m_actions.onAddWidgetView)
        in.registryViews = m_viewSource ? m_viewSource(asset) : std::vector<model::AssetTypeView>{};
    in.hasWidgetCode = cells::hasWidgetCode(asset);
    in.now = model::TKDate::systemNow();
    in.offered << u"share"_s; // the section presents the share sheet
    // Pairs the presence of a callback with the entry names it makes possible. One callback may
    // stand behind several names, as onUpdateViewConfig does for size, title and interactivity.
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
        // Moving to an edge needs a second cell to move past.
        {bool(m_actions.onBatchReorder) && ids.size() >= 2, u"moveToEdge"},
        {bool(m_actions.onTransferAsset), u"transferAsset"},
        {bool(m_actions.onTransferAssetElsewhere), u"transferAssetElsewhere"},
        {bool(m_layerMover), u"setAssetLayer"},
        {bool(m_layerMover), u"newLayer"},
    };
    for (const auto& c : callbacks)
        if (c.offered)
            in.offered << QString::fromUtf16(c.name);
    return cells::widgetMenuEntries(in);
}

// Creates the menu at the first request and hands out the same object afterwards, brought up to
// date. The lookup comes before m_menus[id], which would otherwise insert an empty slot for an
// unknown id.
cells::StableMenu* AssetGridSectionModel::cellMenu(const QString& id) {
    const Asset* asset = assetById(id);
    if (!asset)
        return nullptr;
    auto& menu = m_menus[id];
    if (!menu) // parented: QML must not take it over (and collect it) when it reads it
        menu = std::make_unique<cells::StableMenu>(this);
    // The builder captures a copy, since the pointer from assetById ends with its record when the
    // section takes new cells.
    const Asset cell = *asset;
    menu->update(menuKey(cell), [this, cell] { return menuEntries(cell); });
    return menu.get();
}

// Drops the menus of cells that have left and updates the others. erase returns the next position,
// so the iterator is advanced by hand only for menus that stay.
void AssetGridSectionModel::refreshMenus() {
    for (auto it = m_menus.begin(); it != m_menus.end();) {
        const Asset* asset = assetById(it->first);
        if (!asset) {
            // release() empties the unique_ptr first; otherwise the erase would delete the menu at
            // once instead of in a later turn of the event loop.
            it->second.release()->deleteLater(); // an open menu may still hold it (the section owns it)
            it = m_menus.erase(it);
            continue;
        }
        const Asset cell = *asset;
        it->second->update(menuKey(cell), [this, cell] { return menuEntries(cell); });
        ++it;
    }
}

// True means that nothing is left for the menu to do, which includes a cell that has gone in the
// meantime. Unknown action text and actions without a case here return false.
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
    // The value is a map such as {cols: 4, rows: 2}; a missing side reads as 0.
    case A::SetSize: {
        const QVariantMap size = value.toMap();
        setSize(id, size.value(u"cols"_s).toInt(), size.value(u"rows"_s).toInt());
        break;
    }
    case A::MoveToTop:
    case A::MoveToBottom:
        // Both entries share this call, with true for the top. The timer below has the section as
        // its context, so it does not fire once the section is destroyed.
        moveToEdge(id, *action == A::MoveToTop);
        // The moved order holds while the tiles move there.
        QTimer::singleShot(100, this, &AssetGridSectionModel::releaseLocalOrder);
        break;
    case A::SetHideTitle:
        setHideTitle(id, value.toBool());
        break;
    case A::SetInteractive:
        setInteractive(id, value.toBool());
        break;
    case A::Transfer: {
        const QVariantMap target = value.toMap();
        // Only the exact text "copy" copies; another mode, or none, moves the cell.
        transfer(id, target.value(u"sceneId"_s).toString(), target.value(u"mode"_s).toString() == u"copy"_s);
        break;
    }
    case A::TransferElsewhere:
        transferElsewhere(id, value.toString() == u"copy"_s);
        break;
    case A::SetAssetLayer:
        moveToLayer(id, value);
        break;
    case A::NewLayer:
        requestNewLayer(id);
        break;
    case A::DeleteAsset:
        deleteAsset(id);
        break;
    case A::RemoveAsset:
        remove(id);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace tarvik::scene::grid
