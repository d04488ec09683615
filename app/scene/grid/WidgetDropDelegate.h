#pragma once

#include "GridMembership.h"
#include "WidgetActions.h"
#include "model/assets/Asset.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// Where a dragged tile goes relative to the tile under the pointer: the left half of the target
// puts it before, the right half (the middle included) after. Before the grid is measured
// everything counts as before.
enum class DropSide { before, after };
DropSide dropSide(double gridWidth, int gridColumns, double spacing, int targetColumns, double x);

// The local order with the dragged id moved to `side` of the target; none when nothing changes
// (no drag, the target is the dragged tile, either id missing from the order, or the same place).
std::optional<QStringList> movedOrder(const std::optional<QString>& draggedId, const QString& targetId,
                                      const std::optional<QStringList>& localOrder, DropSide side);

// The order with `id` moved to the top or the bottom; none when `id` is not in it.
std::optional<QStringList> movedToEdge(const QStringList& order, const QString& id, bool toTop);

// One entry per id that names one of `assets`, with the id's position as its sort order: ids without
// a cell are skipped and do not shift the others. A cell without a view configuration goes as 1 × 1.
std::vector<ReorderEntry> reorderEntries(const QStringList& order, const std::vector<model::Asset>& assets);
std::vector<ReorderEntry> reorderEntries(const QStringList& order, const std::vector<SharedAsset>& assets);

} // namespace tarvik::scene::grid
