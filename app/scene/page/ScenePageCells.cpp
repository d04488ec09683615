/*
 * Finds, replaces and filters the page's cells and keeps the ids selected or deleted on the page.
 * A replaced list loses its merge source and its on-disk mark, which stay unset until a caller
 * sets them again. Replacing leaves the selection alone, so narrowSelection has to follow when
 * cells may have gone.
 */
#include "scene/page/ScenePageCells.h"

#include <algorithm>

namespace tarvik::scene {

std::optional<model::Asset> ScenePageCells::byId(const QString& id) const {
    const auto& cells = *m_list;
    auto found = std::find_if(cells.begin(), cells.end(), [&](const model::Asset& a) { return a.id == id; });
    if (found == cells.end())
        return std::nullopt;
    return *found;
}

void ScenePageCells::replace(List cells) {
    m_list = std::move(cells);
    m_mergedFrom.reset();
    m_onDisk = false;
}

std::vector<model::Asset> ScenePageCells::withoutDeleted(std::vector<model::Asset> storeCells) {
    if (m_deletedIds.isEmpty())
        return storeCells;
    QSet<QString> stillListed;
    std::erase_if(storeCells, [&](const model::Asset& cell) {
        if (!m_deletedIds.contains(cell.id))
            return false;
        stillListed.insert(cell.id);
        return true;
    });
    // With a and b deleted and a store listing a and c, only c is returned and only a stays
    // remembered.
    m_deletedIds = std::move(stillListed);
    return storeCells;
}

bool ScenePageCells::select(QSet<QString> ids) {
    if (m_selection == ids)
        return false;
    m_selection = std::move(ids);
    return true;
}

bool ScenePageCells::narrowSelection() {
    if (m_selection.isEmpty())
        return false;
    QSet<QString> kept;
    for (const auto& cell : *m_list) {
        if (m_selection.contains(cell.id))
            kept.insert(cell.id);
    }
    return select(std::move(kept));
}

} // namespace tarvik::scene
