/*
 * Lists the store's active or archived worlds as rows for a view, each with a mark for arrivals
 * and one for the selection. A change of the store's revision or arrivals, or a new selected id,
 * leads to refresh, which rebuilds the rows and passes them to applyRows to be matched by world
 * id. Names and symbols come from SidebarTexts, so worlds and scenes share the same fallbacks.
 */
#include "shell/sidebar/WorldListModel.h"

#include "shell/sidebar/SidebarSceneModel.h"
#include "store/DataStore.h"
#include "store/state/SceneState.h"

#include <QSet>

namespace tarvik::shell {

WorldListModel::WorldListModel(store::DataStore& store, bool archived, QObject* parent)
    : KeyedListModel(parent)
    , m_store(&store)
    , m_archived(archived) {
    connect(&store, &store::DataStore::revisionChanged, this, &WorldListModel::refresh);
    connect(&store, &store::DataStore::arrivalsChanged, this, &WorldListModel::refresh);
    // The list needs no further input to have rows, so it is filled at once; m_archived is already
    // set by then.
    refresh();
}

void WorldListModel::setSelectedWorldId(const std::optional<QString>& worldId) {
    if (m_selectedWorldId == worldId) {
        return;
    }
    m_selectedWorldId = worldId;
    refresh();
}

void WorldListModel::refresh() {
    std::vector<Row> next;
    if (m_store) {
        // A set, so several arrivals in one world give one mark. For the archived list it stays
        // empty, and no archived row is marked.
        QSet<QString> arrived;
        if (!m_archived) {
            for (const auto& arrival : m_store->arrivals()) {
                arrived.insert(arrival.worldId);
            }
        }
        for (const auto& world : m_store->worlds(m_archived)) {
            // An archived row is never selected, even when its id equals the selected one.
            const bool selected = !m_archived && m_selectedWorldId == world.id;
            next.push_back(Row{world, arrived.contains(world.id), selected});
        }
    }
    const int before = count();
    applyRows(
        m_rows, std::move(next), [](const Row& row) { return row.world.id; },
        [](const Row& a, const Row& b) {
            // The arrival and selection marks are not part of the world record, so they are
            // compared separately; without that, a new arrival in an otherwise unchanged world
            // would leave its row looking equal.
            return a.hasArrival == b.hasArrival && a.isSelected == b.isSelected &&
                   !store::sceneDifference(a.world, b.world);
        });
    if (count() != before) {
        // Sent only when the number of rows differs: replacing one world by another keeps the
        // count and sends nothing.
        Q_EMIT countChanged();
    }
}

int WorldListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant WorldListModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid or out-of-range index before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case WorldIdRole:
        return row.world.id;
    case Qt::DisplayRole:
    case NameRole:
        return SidebarTexts::sceneName(row.world);
    case IconNameRole:
        return SidebarTexts::sceneSymbol(row.world);
    case TintRole:
        return row.world.tint.value_or(QString());
    case ViewerIsGuestRole:
        return row.world.viewerIsGuest;
    case IsArchivedRole:
        return m_archived;
    case HasArrivalRole:
        return row.hasArrival;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> WorldListModel::roleNames() const {
    return {{WorldIdRole, "worldId"},
            {NameRole, "name"},
            {IconNameRole, "iconName"},
            {TintRole, "tint"},
            {ViewerIsGuestRole, "viewerIsGuest"},
            {IsArchivedRole, "isArchived"},
            {HasArrivalRole, "hasArrival"},
            {IsSelectedRole, "isSelected"}};
}

} // namespace tarvik::shell
