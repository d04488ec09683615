/*
 * Turns a drop on the grid into a new order of ids, and that order into one entry per tile
 * carrying its position. The pointer's side of the target feeds movedOrder, while movedToEdge
 * needs no target; either result can go to reorderEntries. Everything here is a free function
 * without shared state, and the orders passed in are copied, not changed.
 */
#include "WidgetDropDelegate.h"

#include <QHash>

#include <algorithm>

namespace tarvik::scene::grid {

DropSide dropSide(double gridWidth, int gridColumns, double spacing, int targetColumns, double x) {
    // Written as a negation so that a NaN width is caught too; the column test keeps the division
    // below from dividing by zero.
    if (!(gridWidth > 0) || gridColumns < 1)
        return DropSide::before;
    const double columnWidth = (gridWidth - (gridColumns - 1) * spacing) / gridColumns;
    // A tile also covers the gaps between its columns: width 320, 3 columns and spacing 10 give
    // columns of 100, so a 2-column tile is 210 wide and splits at 105.
    const double tileWidth = columnWidth * targetColumns + std::max(targetColumns - 1, 0) * spacing;
    if (!(tileWidth > 0))
        return DropSide::before;
    return x < tileWidth / 2 ? DropSide::before : DropSide::after;
}

std::optional<QStringList> movedOrder(const std::optional<QString>& draggedId, const QString& targetId,
                                      const std::optional<QStringList>& localOrder, DropSide side) {
    if (!draggedId || *draggedId == targetId || !localOrder)
        return std::nullopt;
    const qsizetype from = localOrder->indexOf(*draggedId);
    const qsizetype to = localOrder->indexOf(targetId);
    if (from < 0 || to < 0)
        return std::nullopt;
    qsizetype dest = side == DropSide::before ? to : to + 1;
    // Taking the dragged id out shifts later ids down by one, and move() expects the final index.
    // In A B C D, A dropped after C gives 3, then 2: B C A D.
    if (from < dest)
        --dest;
    if (dest == from)
        return std::nullopt;
    QStringList order = *localOrder;
    order.move(from, dest);
    return order;
}

std::optional<QStringList> movedToEdge(const QStringList& order, const QString& id, bool toTop) {
    const qsizetype at = order.indexOf(id);
    if (at < 0)
        return std::nullopt;
    QStringList moved = order;
    moved.removeAt(at);
    if (toTop)
        moved.prepend(id);
    else
        moved.append(id);
    return moved;
}

namespace {

std::vector<ReorderEntry> entriesInOrder(const QStringList& order,
                                         const QHash<QString, const model::Asset*>& byId) {
    std::vector<ReorderEntry> entries;
    entries.reserve(std::size_t(order.size()));
    for (qsizetype p = 0; p < order.size(); ++p) {
        const model::Asset* asset = byId.value(order[p]);
        if (!asset)
            continue;
        // Works on a copy, so the asset stays as it is and its other view settings carry over.
        model::AssetViewConfig config = asset->viewConfig.value_or(model::AssetViewConfig{});
        config.sortOrder = p;
        entries.push_back({order[p], std::move(config)});
    }
    return entries;
}

} // namespace

std::vector<ReorderEntry> reorderEntries(const QStringList& order, const std::vector<model::Asset>& assets) {
    QHash<QString, const model::Asset*> byId;
    byId.reserve(qsizetype(assets.size()));
    // The first cell with an id wins, as a scan from the front would find it.
    for (auto it = assets.rbegin(); it != assets.rend(); ++it)
        byId.insert(it->id, &*it);
    return entriesInOrder(order, byId);
}

std::vector<ReorderEntry> reorderEntries(const QStringList& order, const std::vector<SharedAsset>& assets) {
    QHash<QString, const model::Asset*> byId;
    byId.reserve(qsizetype(assets.size()));
    // Goes backwards because insert overwrites, leaving the earliest duplicate; each pointer must
    // be non-null.
    for (auto it = assets.rbegin(); it != assets.rend(); ++it)
        byId.insert((*it)->id, it->get());
    return entriesInOrder(order, byId);
}

} // namespace tarvik::scene::grid
