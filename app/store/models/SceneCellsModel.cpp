/*
 * Shows one scene's cells as a flat Qt list that follows the store. Each store revision, and each
 * new scene id, leads to refresh, which first tries to patch the present rows through
 * updateInPlace and only else builds a sorted list for applyRows. Both paths compare by row key
 * and value, so a revision that touched nothing in this scene emits nothing.
 */
#include "SceneCellsModel.h"

#include "store/DataStore.h"

#include <algorithm>

namespace tarvik::store {

SceneCellsModel::SceneCellsModel(DataStore& store, QObject* parent)
    : KeyedListModel(parent)
    , m_store(&store) {
    connect(&store, &DataStore::revisionChanged, this, &SceneCellsModel::refresh);
}

void SceneCellsModel::setSceneId(const QString& sceneId) {
    if (m_sceneId == sceneId)
        return;
    // The id is stored before the signal and the rows follow after it, so a directly connected
    // handler reads the new id with the former scene's rows.
    m_sceneId = sceneId;
    Q_EMIT sceneIdChanged();
    refresh();
}

// The common change, cells edited in place (none added, removed or moved in the order), costs one
// look-up per row; anything else rebuilds the ordered list and follows it row by row.
bool SceneCellsModel::updateInPlace(const CellMap& cells) {
    if (static_cast<std::size_t>(cells.size()) != m_rows.size())
        return false;
    // Updates are gathered first and written only once every row has passed, so a false return
    // leaves the rows untouched for applyRows to compare.
    std::vector<std::pair<std::size_t, Cell>> updates;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto it = cells.constFind(m_rows[i]->id);
        // Rows are sorted by creation time and id, so a changed time could move the row and needs
        // the full path. With equal sizes and unique ids, finding every row's id also proves that
        // no cell was added.
        if (it == cells.cend() || it.value()->createdAt != m_rows[i]->createdAt)
            return false;
        if (!(it.value() == m_rows[i]))
            updates.emplace_back(i, it.value());
    }
    // Neighbouring rows share one signal: changes in rows 2, 3 and 7 give dataChanged for 2 to 3
    // and then for 7 alone.
    int first = -1;
    int last = -1;
    for (auto& [row, cell] : updates) {
        m_rows[row] = std::move(cell);
        const int r = static_cast<int>(row);
        if (first >= 0 && r == last + 1) {
            last = r;
            continue;
        }
        if (first >= 0)
            Q_EMIT dataChanged(index(first), index(last));
        first = last = r;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(first), index(last));
    return true;
}

void SceneCellsModel::refresh() {
    // The pointer clears itself when the store is destroyed; the rows then stay as they were.
    if (!m_store)
        return;
    const SceneState* held = m_store->state(m_sceneId);
    // A scene that isn't held reads as an empty map, which removes the rows left from the scene
    // before. It is static so that the reference outlives this line.
    static const CellMap none;
    const CellMap& cells = held ? held->assets : none;
    if (updateInPlace(cells))
        return;
    const int before = count();
    std::vector<Cell> next;
    next.reserve(static_cast<std::size_t>(cells.size()));
    for (const Cell& cell : cells)
        next.push_back(cell);
    std::sort(next.begin(), next.end(), [](const Cell& a, const Cell& b) {
        if (a->createdAt != b->createdAt)
            return a->createdAt < b->createdAt;
        // Without the tie-break, cells created at the same time could swap places between
        // refreshes and cause needless row moves.
        return a->id < b->id;
    });
    applyRows(
        m_rows, std::move(next), [](const Cell& a) -> const QString& { return a->id; },
        [](const Cell& a, const Cell& b) { return a == b; });
    if (count() != before)
        Q_EMIT countChanged();
}

int SceneCellsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SceneCellsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The check above has proved the row to be within the list.
    const model::Asset& a = *m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return a.id;
    case Qt::DisplayRole:
    case NameRole:
        return a.name;
    case DescriptionRole:
        return a.description;
    case TypeRole:
        return a.type.value_or(QString());
    case GroupRole:
        return a.group.value_or(QString());
    case LayerIdRole:
        return a.layerId.value_or(QString());
    case IconRole:
        return a.icon.value_or(QString());
    case ColorRole:
        return a.color.value_or(QString());
    case LinkSharedRole:
        return a.linkShared;
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneCellsModel::roleNames() const {
    return {{IdRole, "cellId"}, {NameRole, "name"},   {DescriptionRole, "description"},
            {TypeRole, "type"}, {GroupRole, "group"}, {LayerIdRole, "layerId"},
            {IconRole, "icon"}, {ColorRole, "color"}, {LinkSharedRole, "linkShared"}};
}

} // namespace tarvik::store
