/*
 * Turns a cell into a menu in two steps: keyOf gathers the state the menu is compared by, and
 * entriesOf lists the entries, run through StableMenu::update when that key differs. Menus are
 * made on first request and then kept by cell id, so refresh can bring them up to date in place.
 * The setters only store their values; menus already built take them up at the next menu, refresh
 * or rebuild call. After the grid's order or a tile's size changes, layoutChanged has to come
 * before those calls, or the keys carry the old layout.
 */
#include "SectionMenus.h"

#include "WidgetGridModel.h"
#include "cells/menu/CellMenuActions.h"
#include "widgets/web/stores/TranslationStore.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene::grid {

using model::Asset;

namespace {

bool isLinkedScene(const Asset& asset) {
    return asset.type == u"tarvik/scene"_s;
}

} // namespace

bool SectionMenus::setLayerChoices(cells::AssetLayerChoices choices) {
    if (choices == m_layerChoices)
        return false;
    m_layerChoices = std::move(choices);
    return true;
}

void SectionMenus::setTransferTargets(const QVariantList& scenes) {
    m_transferTargets.clear();
    for (const QVariant& v : scenes) {
        const QVariantMap scene = v.toMap();
        m_transferTargets.emplace_back(scene.value(u"id"_s).toString(), scene.value(u"name"_s).toString());
    }
}

cells::WidgetMenuKey SectionMenus::keyOf(const Asset& asset) const {
    cells::WidgetMenuKey key;
    key.asset = asset;
    key.layers = m_layerChoices;
    key.transferTargets = m_transferTargets;
    key.isSelectMode = m_host.selecting();
    // The label is read only in select mode; left unset otherwise, it cannot make two keys differ.
    if (key.isSelectMode)
        key.annotationLabel = m_host.annotationLabelOf(asset);
    // Read once and reused by later keys: refreshing 30 menus walks the grid one time, not 30.
    if (!m_layout) {
        const int count = m_grid.rowCount();
        std::vector<cells::WidgetMenuLayout::Slot> slots;
        slots.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row) {
            const Asset& cell = m_grid.assetAt(row);
            slots.emplace_back(cell.id, cell.viewConfig);
        }
        m_layout = cells::WidgetMenuLayout(std::move(slots));
    }
    key.layout = *m_layout;
    if (asset.isWebView())
        key.translation = cells::translateMenuState(asset.id, widgets::web::TranslationStore::shared());
    return key;
}

std::vector<cells::WidgetMenuEntry> SectionMenus::entriesOf(const Asset& asset) const {
    // The offered entries are no part of the key, so a change in them alone reaches a built menu
    // only through rebuild.
    const QStringList offered = m_host.offeredEntries();
    if (isLinkedScene(asset)) {
        std::vector<cells::WidgetMenuEntry> entries{cells::WidgetMenuEntry::item(
            cells::CellAction::OpenScene, u"Open Scene"_s, u"arrow.right.circle"_s)};
        if (offered.contains(u"removeAsset"_s)) {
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
    const cells::WidgetMenuKey key = keyOf(asset);
    in.transferTargets = key.transferTargets;
    in.translation = key.translation;
    in.isSelectMode = key.isSelectMode;
    in.annotationLabel = key.annotationLabel;
    const QStringList ids = m_grid.ids();
    // In the order a, b, c, the cell a can only go down, c only up and b both ways; a lone cell
    // gets neither.
    in.canMoveToTop = !ids.isEmpty() && ids.first() != asset.id;
    in.canMoveToBottom = !ids.isEmpty() && ids.last() != asset.id;
    in.regularWidth = m_grid.columns() >= 8;
    if (offered.contains(u"addWidgetView"_s))
        in.registryViews = m_host.typeViews(asset);
    in.hasWidgetCode = cells::hasWidgetCode(asset);
    in.now = model::TKDate::systemNow();
    in.offered = offered;
    return cells::widgetMenuEntries(in);
}

void SectionMenus::update(cells::StableMenu& menu, const Asset& asset) {
    // The builder holds its own copy of the cell, so it does not depend on the reference outliving
    // this call.
    menu.update(keyOf(asset), [this, cell = asset] { return entriesOf(cell); });
}

cells::StableMenu* SectionMenus::menu(const QString& id) {
    const Asset* asset = m_host.cellOf(id);
    if (!asset)
        return nullptr;
    // Reached only once the cell is known to exist: operator[] inserts an empty slot, which
    // refresh and rebuild would dereference.
    auto& menu = m_menus[id];
    if (!menu) // parented: QML must not take it over (and collect it) when it reads it
        menu = std::make_unique<cells::StableMenu>(m_owner);
    update(*menu, *asset);
    return menu.get();
}

void SectionMenus::refresh() {
    for (auto it = m_menus.begin(); it != m_menus.end();) {
        const Asset* asset = m_host.cellOf(it->first);
        if (!asset) {
            // Released before the erase, since erasing the owning pointer would delete the menu at
            // once.
            it->second.release()->deleteLater(); // an open menu may still hold it (the section owns it)
            it = m_menus.erase(it);
            continue;
        }
        update(*it->second, *asset);
        ++it;
    }
}

void SectionMenus::rebuild() {
    for (auto& [id, menu] : m_menus)
        menu->invalidate();
    refresh();
}

} // namespace tarvik::scene::grid
