#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::model {

// The role of a member in a world or scene. Declared owner, admin, member, viewer; ranked from
// least to most power viewer, member, admin, owner.
enum class MemberRole { owner, admin, member, viewer };

template <> struct EnumTraits<MemberRole> {
    static constexpr std::array<EnumText<MemberRole>, 4> table{{{MemberRole::owner, "owner"},
                                                                {MemberRole::admin, "admin"},
                                                                {MemberRole::member, "member"},
                                                                {MemberRole::viewer, "viewer"}}};
    static constexpr std::optional<MemberRole> fallback = std::nullopt;
};

namespace memberRole {
inline constexpr std::array<MemberRole, 4> allCases{MemberRole::owner, MemberRole::admin, MemberRole::member,
                                                    MemberRole::viewer};
// Exactly one of the four raw texts, case-sensitive.
std::optional<MemberRole> fromRawValue(const QString& text);
QString rawValue(MemberRole role);
int rank(MemberRole role);
// The description shown beside the role.
QString detail(MemberRole role);
// The page that explains the roles: "/concepts/roles" on the product's web site (a build setting).
const QUrl& helpURL();
} // namespace memberRole

// What the signed-in user may do to a member: the roles it may be given and whether it may be removed.
struct RoleChanges {
    std::vector<MemberRole> roles;
    bool canRemove = false;

    friend bool operator==(const RoleChanges&, const RoleChanges&) = default;
    static const RoleChanges& none();
};

// One person's membership in a world or scene. Identified by `id`.
struct SceneMember {
    QString id;
    QString sceneId;
    QString userId; // empty while no account is attached
    MemberRole role = MemberRole::viewer;
    TKDate invitedAt;
    std::optional<TKDate> joinedAt;
    std::optional<QString> githubId;
    std::optional<QString> githubUsername;
    QString name;
    std::optional<QString> email;
    std::optional<QString> avatarUrl;

    TK_RECORD_FIELDS(SceneMember, id, sceneId, userId, role, invitedAt, joinedAt, githubId, githubUsername,
                     name, email, avatarUrl)

    // "sceneId", else "organizationId"; the latter is never written.
    static SceneMember decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    bool isPending() const;
    QString initials() const;
    // The trimmed name when it says more than the handle's sources; absent otherwise.
    std::optional<QString> realName() const;
    QString handle() const;
    std::optional<QString> detailLine() const;

    // What an acting user of `actingRole` may do to this member; `isSoleOwner` is true when this member
    // is the place's only owner.
    RoleChanges roleChanges(std::optional<MemberRole> actingRole, bool isSoleOwner) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::SceneMember)
