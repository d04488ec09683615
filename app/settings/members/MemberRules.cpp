/*
 * Holds the rules and wording for member lists as free functions that keep no state. Some decide
 * order and standing (sorting, sole owner, guest), others build the texts shown for a role, a
 * confirmation or a failure, and one makes the world record for a scene guest. Most depend on
 * whether a member is a pending invitation, on the role's rank, or on whether the place is a world
 * or a scene. Apart from sortMembers(), which reorders its argument, they return new values and
 * leave their input unchanged.
 */
#include "settings/members/MemberRules.h"

#include <QCollator>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::members {

void sortMembers(std::vector<model::SceneMember>& members) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Higher ranks come first, then names without regard to case in the locale's order. The stable
    // sort keeps members who tie on both in their incoming order, so equal names don't trade
    // places between calls.
    std::stable_sort(members.begin(), members.end(), [&collator](const auto& a, const auto& b) {
        const int ra = model::memberRole::rank(a.role);
        const int rb = model::memberRole::rank(b.role);
        if (ra != rb)
            return ra > rb;
        return collator.compare(a.name, b.name) < 0;
    });
}

// `joined` should hold accepted members only: the count looks at the role alone, so an invited
// owner in it would count as a second one.
bool isSoleOwner(const model::SceneMember& member, const std::vector<model::SceneMember>& joined) {
    if (member.role != model::MemberRole::owner || member.isPending())
        return false;
    const auto owners = std::count_if(joined.begin(), joined.end(),
                                      [](const auto& m) { return m.role == model::MemberRole::owner; });
    return owners < 2;
}

bool isGuest(const model::SceneMember& member, bool isScene,
             const std::vector<model::SceneMember>& worldMembers) {
    // An empty world list gives false for everyone rather than marking the whole scene as guests.
    if (member.isPending() || !isScene || worldMembers.empty())
        return false;
    // A world's pending invitations name no user: an empty id is nobody's, so it never makes a
    // scene member one of the world's.
    return member.userId.isEmpty() ||
           std::none_of(worldMembers.begin(), worldMembers.end(),
                        [&member](const auto& w) { return w.userId == member.userId; });
}

QString accessText(bool isScene, bool visibleToOrg, std::optional<model::MemberRole> myRole) {
    QStringList sentences;
    if (isScene) {
        sentences.push_back(visibleToOrg
                                ? QObject::tr("Everyone in the world holds their world role here. A role "
                                              "given here can raise it, never lower it.")
                                : QObject::tr("Only the people listed here can open this scene."));
    }
    // An unknown role is treated like one below admin. For a world seen by an admin neither
    // sentence applies and the text is empty.
    if (!myRole || model::memberRole::rank(*myRole) < model::memberRole::rank(model::MemberRole::admin))
        sentences.push_back(QObject::tr("Only admins and owners can invite people or change roles."));
    return sentences.join(u' ');
}

QString roleName(model::MemberRole role) {
    QString raw = model::memberRole::rawValue(role);
    // Indexing the first character needs a non-empty string.
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

QString addressOf(const model::SceneMember& member) {
    return member.email && !member.email->isEmpty() ? *member.email : member.name;
}

Confirmation removeConfirmation(const model::SceneMember& member, const QString& place) {
    // Invitations are settled first, so they get the withdrawal text in a world as well as in a
    // scene.
    if (member.isPending())
        return {u"Withdraw the invite to "_s + addressOf(member) + u'?',
                u"The link in the invite email stops working."_s, QObject::tr("Withdraw Invite")};
    // The match is exact, capital included. Any other place goes into the general sentence in
    // lower case, so "Scene" reads as "this scene".
    if (place == u"World"_s)
        return {
            u"Remove "_s + member.name + u'?',
            u"They lose access to this world and every scene open to it. A scene they were invited into on "
            u"its own keeps them until they're removed there."_s,
            QObject::tr("Remove")};
    return {u"Remove "_s + member.name + u'?', u"They lose their role in this "_s + place.toLower() + u'.',
            QObject::tr("Remove")};
}

// The place is passed capitalised, as for removeConfirmation(), and lowered for use mid-sentence.
Confirmation blockConfirmation(const model::SceneMember& member, const QString& place) {
    return {QObject::tr("Block %1?").arg(member.name),
            QObject::tr("They're removed from this %1 and can't rejoin through an invite link.")
                .arg(place.toLower()),
            QObject::tr("Block")};
}

QString removeFailureTitle(const model::SceneMember& member) {
    return member.isPending() ? QObject::tr("Couldn't withdraw the invite")
                              : QObject::tr("Couldn't remove %1").arg(member.name);
}

QString blockFailureTitle(const model::SceneMember& member) {
    return QObject::tr("Couldn't block %1").arg(member.name);
}

QString addToWorldFailureTitle(const model::SceneMember& member) {
    return QObject::tr("Couldn't add %1 to the world").arg(member.name);
}

// Builds the record locally without sending anything. The person's identity is copied, but the id
// is fresh, so the world record stays distinct from the scene one.
model::SceneMember worldMemberFor(const model::SceneMember& guest, const QString& worldId,
                                  model::TKDate now) {
    model::SceneMember m;
    m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m.sceneId = worldId;
    m.userId = guest.userId;
    m.githubId = guest.githubId;
    m.githubUsername = guest.githubUsername;
    m.name = guest.name;
    m.email = guest.email;
    m.avatarUrl = guest.avatarUrl;
    // The role held in the scene isn't carried over: a scene admin also enters the world as a
    // plain member.
    m.role = model::MemberRole::member;
    // Both times come from the one `now`, so invitation and joining coincide.
    m.invitedAt = now;
    m.joinedAt = now;
    return m;
}

} // namespace tarvik::settings::members
