/*
 * Turns one world's scenes in the store into list rows, and answers a view's questions about them
 * role by role. A store revision, or a setter given a new value, leads to refresh, which builds
 * the full list anew and hands it to applyRows with a key and an equality test. While no world id
 * is set the list is empty. The rows hold copies of the scenes, so data reads the last refreshed
 * state and not the store.
 */
#include "shell/sidebar/SidebarSceneModel.h"

#include "loomwork/SceneTree.h"
#include "store/DataStore.h"
#include "store/state/SceneState.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

// Trimming serves the test only: a name of nothing but spaces gets the fallback, while " Hall " is
// returned with its spaces.
QString SidebarTexts::sceneName(const model::TKScene& scene) {
    if (!scene.name.trimmed().isEmpty()) {
        return scene.name;
    }
    return scene.isWorld() ? QObject::tr("World") : QObject::tr("Scene");
}

QString SidebarTexts::sceneSymbol(const model::TKScene& scene) {
    if (!scene.iconName.trimmed().isEmpty()) {
        return scene.iconName;
    }
    return scene.isWorld() ? u"building.2"_s : u"cube"_s;
}

QString SidebarTexts::insideLabel(qint64 count) {
    if (count < 1) {
        return {};
    }
    return count == 1 ? QObject::tr("1 scene inside") : QObject::tr("%1 scenes inside").arg(count);
}

// The front of the ancestor chain is taken as the listed row. With C inside B inside A and C
// selected, the result is A; with A itself selected the chain is empty and A's own id comes back.
// An id that is not among the scenes can come back too, and then matches no row.
std::optional<QString> selectedRowId(const std::vector<model::TKScene>& scenes,
                                     const std::optional<QString>& selectedSceneId) {
    if (!selectedSceneId) {
        return std::nullopt;
    }
    const std::vector<model::TKScene> chain = loomwork::SceneTree::ancestors(*selectedSceneId, scenes);
    return chain.empty() ? *selectedSceneId : chain.front().id;
}

SidebarSceneModel::SidebarSceneModel(store::DataStore& store, bool archived, QObject* parent)
    : KeyedListModel(parent)
    , m_store(&store)
    , m_archived(archived) {
    // No refresh is needed here: the world id is still empty, so the list would have no rows.
    connect(&store, &store::DataStore::revisionChanged, this, &SidebarSceneModel::refresh);
}

void SidebarSceneModel::setWorldId(const QString& worldId) {
    if (m_worldId == worldId) {
        return;
    }
    m_worldId = worldId;
    refresh();
}

void SidebarSceneModel::setSelectedSceneId(const std::optional<QString>& sceneId) {
    if (m_selectedSceneId == sceneId) {
        return;
    }
    m_selectedSceneId = sceneId;
    refresh();
}

void SidebarSceneModel::setOpenIds(QSet<QString> ids) {
    if (m_openIds == ids) {
        return;
    }
    m_openIds = std::move(ids);
    refresh();
}

void SidebarSceneModel::refresh() {
    std::vector<Row> next;
    // The QPointer turns null when the store is destroyed; a refresh after that empties the list.
    if (m_store && !m_worldId.isEmpty()) {
        const std::vector<model::TKScene>& scenes = m_store->scenesInWorld(m_worldId, m_archived);
        if (m_archived) {
            // Flat: no nesting, no counts, never selected.
            next.reserve(scenes.size());
            for (const auto& scene : scenes) {
                next.push_back(Row{scene, 0, false, false});
            }
        } else {
            const std::optional<QString> rowId = selectedRowId(scenes, m_selectedSceneId);
            // Only scenes named in m_openIds show their children, so an empty set lists the top
            // level alone.
            auto rows = loomwork::SceneTree::rows(scenes, loomwork::SceneTree::Fold::only(m_openIds));
            next.reserve(rows.size());
            for (auto& row : rows) {
                // Both comparisons read row.scene.id and so must come before the scene is moved
                // into the new Row. With C selected inside A, row A gets selected true and own
                // false; with A selected it gets both. An unset selection equals no id.
                const bool selected = rowId == row.scene.id;
                const bool own = m_selectedSceneId == row.scene.id;
                next.push_back(Row{std::move(row.scene), row.inside, selected, own});
            }
        }
    }
    // Taken before applyRows, which changes m_rows, the vector that count measures.
    const int before = count();
    applyRows(
        m_rows, std::move(next), [](const Row& row) { return row.scene.id; },
        [](const Row& a, const Row& b) {
            // Two rows with the same id count as equal only when all of this holds. A field added
            // to Row must be compared here as well, or a change in that field alone would pass as
            // no change.
            return a.inside == b.inside && a.isSelected == b.isSelected &&
                   a.showsSelection == b.showsSelection && !store::sceneDifference(a.scene, b.scene);
        });
    if (count() != before) {
        Q_EMIT countChanged();
    }
}

int SidebarSceneModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children, even though the scenes
    // form a tree.
    return parent.isValid() ? 0 : count();
}

QVariant SidebarSceneModel::data(const QModelIndex& index, int role) const {
    // Past this check the row number lies within m_rows, which the unchecked indexing below relies
    // on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case SceneIdRole:
        return row.scene.id;
    case Qt::DisplayRole:
    case NameRole:
        return SidebarTexts::sceneName(row.scene);
    case DescriptionRole:
        return row.scene.description;
    case IconNameRole:
        return SidebarTexts::sceneSymbol(row.scene);
    case TintRole:
        return row.scene.tint.value_or(QString());
    case GuestCountRole:
        return row.scene.guestCount;
    case ScenesInsideRole:
        return row.inside;
    case InsideLabelRole:
        return SidebarTexts::insideLabel(row.inside);
    case IsSelectedRole:
        return row.isSelected;
    case ShowsSelectionRole:
        return row.showsSelection;
    case IsArchivedRole:
        return m_archived;
    default:
        return {};
    }
}

// These strings are the names QML delegates use, so renaming one breaks its bindings.
// Qt::DisplayRole is answered by data but gets no name here.
QHash<int, QByteArray> SidebarSceneModel::roleNames() const {
    return {{SceneIdRole, "sceneId"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {IconNameRole, "iconName"},
            {TintRole, "tint"},
            {GuestCountRole, "guestCount"},
            {ScenesInsideRole, "scenesInside"},
            {InsideLabelRole, "insideLabel"},
            {IsSelectedRole, "isSelected"},
            {ShowsSelectionRole, "showsSelection"},
            {IsArchivedRole, "isArchived"}};
}

} // namespace tarvik::shell
