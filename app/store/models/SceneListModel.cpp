/*
 * Presents either the worlds or one world's scenes as a flat Qt list, chosen by the world id and
 * the archived flag. A change of either one, or a new store revision, runs refresh, which takes an
 * already ordered list from the store and hands it to applyRows to turn the difference into row
 * signals.
 */
#include "SceneListModel.h"

#include "store/DataStore.h"

namespace tarvik::store {

SceneListModel::SceneListModel(DataStore& store, QObject* parent)
    : KeyedListModel(parent)
    , m_store(&store) {
    connect(&store, &DataStore::revisionChanged, this, &SceneListModel::refresh);
    // Fills the list at once: with the defaults, an empty world id and archived off, it shows the
    // worlds that aren't archived until a setter says otherwise.
    refresh();
}

void SceneListModel::setWorldId(const QString& worldId) {
    if (m_worldId == worldId)
        return;
    m_worldId = worldId;
    Q_EMIT worldIdChanged();
    refresh();
}

void SceneListModel::setArchived(bool archived) {
    if (m_archived == archived)
        return;
    m_archived = archived;
    Q_EMIT archivedChanged();
    refresh();
}

void SceneListModel::refresh() {
    if (!m_store)
        return;
    const int before = count();
    // The store hands out a copy, so its rows can be moved into the model.
    std::vector<model::TKScene> next =
        m_worldId.isEmpty() ? m_store->worlds(m_archived) : m_store->scenesInWorld(m_worldId, m_archived);
    applyRows(
        m_rows, std::move(next), [](const model::TKScene& s) { return s.id; },
        [](const model::TKScene& a, const model::TKScene& b) { return a.sameValue(b); });
    // Compares totals only: one scene removed and another added in the same refresh changes rows
    // but sends no countChanged.
    if (count() != before)
        Q_EMIT countChanged();
}

int SceneListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SceneListModel::data(const QModelIndex& index, int role) const {
    // Rejects an index of another model, a stale row or a child index before the row is used as a
    // subscript.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const model::TKScene& s = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return s.id;
    case Qt::DisplayRole:
    case NameRole:
        return s.name;
    case DescriptionRole:
        return s.description;
    case IconNameRole:
        return s.iconName;
    case TintRole:
        return s.tint.value_or(QString());
    case AccountIdRole:
        return s.accountId;
    case IsArchivedRole:
        return s.isArchived;
    case SortOrderRole:
        return s.sortOrder;
    case IsMineRole:
        return s.isMine;
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneListModel::roleNames() const {
    return {{IdRole, "sceneId"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {IconNameRole, "iconName"},
            {TintRole, "tint"},
            {AccountIdRole, "accountId"},
            {IsArchivedRole, "isArchived"},
            {SortOrderRole, "sortOrder"},
            {IsMineRole, "isMine"}};
}

} // namespace tarvik::store
