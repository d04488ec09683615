#pragma once

#include "model/workspace/SceneMember.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::settings {

// One row of the members or the invitations card: the member and what the signed-in user may do.
struct MemberRowData {
    model::SceneMember member;
    model::RoleChanges changes;
    bool isGuest = false;
    bool canBlock = false;
    bool canAddToWorld = false;

    friend bool operator==(const MemberRowData& a, const MemberRowData& b) {
        return a.member == b.member && a.changes == b.changes && a.isGuest == b.isGuest &&
               a.canBlock == b.canBlock && a.canAddToWorld == b.canAddToWorld;
    }
};

// The rows of one card, keyed by member id. A new list changes only the rows that differ: the same
// members in the same order give row-level changes, one member moved gives one move.
class MemberListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MembersSectionModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the member's id
        TitleRole,                 // e-mail or name for an invitation, else the handle
        DetailRole,                // the second line ("" for none)
        PendingRole,               // an invitation nobody accepted yet
        GuestRole,                 // in the scene but not in its world
        AvatarRole,                // the avatar address ("" for none)
        InitialsRole,
        AvatarColorRole, // index into the avatar palette
        RoleRole,        // the raw role text
        RoleNameRole,    // "Owner", ...
        RolesRole,       // the raw texts of the roles offered, in order
        CanRemoveRole,
        CanBlockRole,
        CanAddToWorldRole,
        HasMenuRole, // roles offered or removal allowed
        NameRole,    // the member's name as held
    };

    explicit MemberListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_rows.size()); }

    void setRows(std::vector<MemberRowData> rows);
    const std::vector<MemberRowData>& rows() const { return m_rows; }
    const MemberRowData* find(const QString& id) const;

  Q_SIGNALS:
    void countChanged();

  private:
    std::vector<MemberRowData> m_rows;
};

} // namespace tarvik::settings
