/*
 * Supplies views with two lists read from the store: the worlds that may be picked apart from one
 * excluded world, and the scenes of one chosen world. Both models read the store again when its
 * revision changes or their own inputs change, and signal only what differs from what they hold.
 * The world list is patched row by row, while the scene list is replaced whole. When a world has
 * no scenes to show, appear() starts a load from the store. Without a store both lists stay empty.
 */
#include "settings/worlds/OtherWorldPickerModel.h"

#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QSet>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

namespace {

// Null until the services are set, so both models check the store before using it.
store::DataStore* installedStore() {
    const auto& services = WorldSheets::instance().services();
    return services ? services->settings.store : nullptr;
}

} // namespace

OtherWorldPickerModel::OtherWorldPickerModel(QObject* parent)
    : OtherWorldPickerModel(installedStore(), parent) {}

OtherWorldPickerModel::OtherWorldPickerModel(store::DataStore* store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store) {
    if (m_store)
        connect(m_store, &store::DataStore::revisionChanged, this, &OtherWorldPickerModel::refresh);
    refresh();
}

int OtherWorldPickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant OtherWorldPickerModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked subscript below: an invalid index, one from another model or a row out
    // of range gives an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const model::TKScene& world = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return world.id;
    case NameRole:
    case Qt::DisplayRole:
        return world.name;
    case IconNameRole:
        return world.iconName;
    default:
        return {};
    }
}

QHash<int, QByteArray> OtherWorldPickerModel::roleNames() const {
    return {{IdRole, "worldId"}, {NameRole, "name"}, {IconNameRole, "iconName"}};
}

void OtherWorldPickerModel::setExcludingWorldId(const QString& id) {
    if (id == m_excluding)
        return;
    m_excluding = id;
    Q_EMIT excludingWorldIdChanged();
    refresh();
}

void OtherWorldPickerModel::setSearch(const QString& text) {
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT searchChanged();
    refresh();
}

// Keeps the order of `worlds`, which refresh() relies on to match rows by position. An empty
// search lets every name through; "ar" finds both "Mars" and "ARGO".
std::vector<model::TKScene> OtherWorldPickerModel::offered(const std::vector<model::TKScene>& worlds,
                                                           const QString& excluding, const QString& search) {
    std::vector<model::TKScene> rows;
    for (const model::TKScene& world : worlds) {
        if (world.isArchived || world.id == excluding)
            continue;
        if (!search.isEmpty() && !world.name.contains(search, Qt::CaseInsensitive))
            continue;
        rows.push_back(world);
    }
    return rows;
}

void OtherWorldPickerModel::refresh() {
    std::vector<model::TKScene> next =
        m_store ? offered(m_store->worlds(false), m_excluding, m_search) : std::vector<model::TKScene>{};
    const int before = count();
    // Both lists keep the store's order: rows that went are removed, then new rows put in place.
    QSet<QString> nextIds;
    for (const auto& world : next)
        nextIds.insert(world.id);
    // Goes from the last row to the first, so a removal does not shift rows still to be checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (!nextIds.contains(m_rows[static_cast<std::size_t>(row)].id)) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    }
    QSet<QString> kept;
    for (const auto& world : m_rows)
        kept.insert(world.id);
    // Rows before `i` already match `next`. With A, C, D held and A, B, D wanted, C is gone by
    // now; B goes in at 1, which moves D to 2, where its turn finds it.
    for (std::size_t i = 0; i < next.size(); ++i) {
        const int row = static_cast<int>(i);
        if (!kept.contains(next[i].id)) {
            beginInsertRows({}, row, row);
            m_rows.insert(m_rows.begin() + row, next[i]);
            endInsertRows();
        } else if (m_rows[i].name != next[i].name || m_rows[i].iconName != next[i].iconName) {
            m_rows[i] = next[i];
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // One world replaced by another leaves the count as it was, so nothing is signalled.
    if (before != count())
        Q_EMIT countChanged();
}

WorldScenesModel::WorldScenesModel(QObject* parent)
    : WorldScenesModel(installedStore(), parent) {}

WorldScenesModel::WorldScenesModel(store::DataStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    if (m_store)
        connect(m_store, &store::DataStore::revisionChanged, this, &WorldScenesModel::refresh);
}

void WorldScenesModel::setWorldId(const QString& id) {
    if (id == m_worldId)
        return;
    m_worldId = id;
    Q_EMIT worldIdChanged();
    refresh();
}

void WorldScenesModel::refresh() {
    QVariantList scenes;
    if (m_store && !m_worldId.isEmpty()) {
        for (const model::TKScene& scene : m_store->scenesInWorld(m_worldId, false)) {
            if (scene.isArchived)
                continue;
            scenes.push_back(
                QVariantMap{{u"id"_s, scene.id}, {u"name"_s, scene.name}, {u"iconName"_s, scene.iconName}});
        }
    }
    // Compares ids, names and icons in order, so a store revision that touches none of them causes
    // no signal.
    if (scenes != m_scenes) {
        m_scenes = scenes;
        Q_EMIT scenesChanged();
    }
}

// Refreshes first so that the check sees the store's present scenes; a load already running is not
// doubled.
void WorldScenesModel::appear() {
    refresh();
    if (!m_store || m_worldId.isEmpty() || !m_scenes.isEmpty() || m_isLoading)
        return;
    model::launch(this, load(m_worldId), u"picker world load"_s);
}

// Takes the id by value because the coroutine outlives the call and `m_worldId` can change
// meanwhile.
QCoro::Task<void> WorldScenesModel::load(QString worldId) {
    QPointer<WorldScenesModel> self(this);
    m_isLoading = true;
    Q_EMIT isLoadingChanged();
    co_await m_store->loadOrganization(worldId);
    // The model may be destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    m_isLoading = false;
    Q_EMIT isLoadingChanged();
    refresh();
}

} // namespace tarvik::settings::worlds
