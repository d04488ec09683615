/*
 * Serves the rows of one member card to QML and tells views as little as it can about each new
 * list. setRows() recognises two cases, the same ids in the same order and a single moved member,
 * and resets the model for anything else, including a member added or removed. Contents are
 * compared after a move, so a member who both moved and changed gives a move followed by
 * dataChanged. data() derives the display values from the held row on each call.
 */
#include "settings/members/MemberListModel.h"

#include "settings/members/MemberRules.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

MemberListModel::MemberListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int MemberListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> MemberListModel::roleNames() const {
    return {{IdRole, "memberId"},       {TitleRole, "title"},
            {DetailRole, "detail"},     {PendingRole, "pending"},
            {GuestRole, "guest"},       {AvatarRole, "avatarUrl"},
            {InitialsRole, "initials"}, {AvatarColorRole, "avatarColor"},
            {RoleRole, "role"},         {RoleNameRole, "roleName"},
            {RolesRole, "roles"},       {CanRemoveRole, "canRemove"},
            {CanBlockRole, "canBlock"}, {CanAddToWorldRole, "canAddToWorld"},
            {HasMenuRole, "hasMenu"},   {NameRole, "name"}};
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const MemberRowData& row = m_rows[static_cast<std::size_t>(index.row())];
    const model::SceneMember& m = row.member;
    switch (role) {
    case IdRole:
        return m.id;
    case TitleRole:
        // An invitation is titled by its e-mail, or by its name when it has none.
        return m.isPending() ? members::addressOf(m) : m.handle();
    case DetailRole:
        return m.isPending() ? QString() : m.detailLine().value_or(QString());
    case PendingRole:
        return m.isPending();
    case GuestRole:
        return row.isGuest;
    case AvatarRole:
        return m.avatarUrl.value_or(QString());
    case InitialsRole:
        return m.initials();
    case AvatarColorRole:
        // Stable within a run, as the avatar colour must be.
        return static_cast<int>(qHash(m.name) % 7);
    case RoleRole:
        return model::memberRole::rawValue(m.role);
    case RoleNameRole:
        return members::roleName(m.role);
    case RolesRole: {
        QStringList roles;
        for (auto r : row.changes.roles)
            roles.push_back(model::memberRole::rawValue(r));
        return roles;
    }
    case CanRemoveRole:
        return row.changes.canRemove;
    case CanBlockRole:
        return row.canBlock;
    case CanAddToWorldRole:
        return row.canAddToWorld;
    case HasMenuRole:
        return !row.changes.roles.empty() || row.changes.canRemove;
    case NameRole:
        return m.name;
    default:
        return {};
    }
}

// The pointer leads into m_rows, so it must not be kept across a setRows() call. An unknown id
// gives null.
const MemberRowData* MemberListModel::find(const QString& id) const {
    for (const auto& row : m_rows) {
        if (row.member.id == id)
            return &row;
    }
    return nullptr;
}

void MemberListModel::setRows(std::vector<MemberRowData> rows) {
    const int oldCount = count();
    auto sameIds = [](const std::vector<MemberRowData>& a, const std::vector<MemberRowData>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].member.id != b[i].member.id)
                return false;
        }
        return true;
    };
    // Equal sizes with differing ids mean the lists disagree somewhere, so the scans below stop
    // inside the rows.
    if (!sameIds(m_rows, rows) && m_rows.size() == rows.size() && !rows.empty()) {
        // One member moved (a role change re-sorts it): find the first and last place that differ.
        std::size_t first = 0;
        while (first < rows.size() && rows[first].member.id == m_rows[first].member.id)
            ++first;
        std::size_t last = rows.size() - 1;
        while (last > first && rows[last].member.id == m_rows[last].member.id)
            --last;
        const int from = static_cast<int>(first);
        const int to = static_cast<int>(last);
        bool movedDown = true; // m_rows[first] went to `last`
        for (std::size_t i = first; i < last && movedDown; ++i)
            movedDown = m_rows[i + 1].member.id == rows[i].member.id;
        movedDown = movedDown && m_rows[first].member.id == rows[last].member.id;
        bool movedUp = true; // m_rows[last] went to `first`
        for (std::size_t i = first; i < last && movedUp; ++i)
            movedUp = m_rows[i].member.id == rows[i + 1].member.id;
        movedUp = movedUp && m_rows[last].member.id == rows[first].member.id;
        // For A B C D becoming A C D B, first is 1 and last is 3: C and D each slid up one place
        // and B went to the end, so movedDown holds. For A D B C movedUp holds instead. Two
        // neighbours trading places satisfy both tests and count as a move down.
        if (movedDown || movedUp) {
            if (movedDown) {
                // Qt counts the destination in rows as they stand before the move, so a move down
                // names the row after the target: 1 to 3 is announced as 4.
                beginMoveRows({}, from, from, {}, to + 1);
                auto row = std::move(m_rows[first]);
                m_rows.erase(m_rows.begin() + from);
                // With the row already erased, `to` is its final index.
                m_rows.insert(m_rows.begin() + to, std::move(row));
            } else {
                beginMoveRows({}, to, to, {}, from);
                auto row = std::move(m_rows[last]);
                m_rows.erase(m_rows.begin() + to);
                m_rows.insert(m_rows.begin() + from, std::move(row));
            }
            endMoveRows();
        }
    }
    // A recognised move has just made the ids match, so this step also picks up the changed
    // contents of a moved member.
    if (sameIds(m_rows, rows)) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!(rows[i] == m_rows[i])) {
                m_rows[i] = std::move(rows[i]);
                const QModelIndex at = index(static_cast<int>(i));
                Q_EMIT dataChanged(at, at);
            }
        }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // The paths above keep the number of rows, so a reset is the one case where the count can
    // differ.
    if (count() != oldCount)
        Q_EMIT countChanged();
}

} // namespace tarvik::settings
