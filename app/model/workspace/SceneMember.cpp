/*
 * Covers membership: role texts and ranks, reading and writing a member, the names shown for a
 * person, and what one user may do to another. The display methods build on each other: realName
 * decides whether the name adds anything, handle picks the main text from it, and detailLine shows
 * what handle left out. roleChanges compares power through memberRole::rank, not through the
 * enum's own order. Roles that may not act get the shared empty RoleChanges.
 */
#include "SceneMember.h"

#include "TextUnits.h"

#ifndef TARVIK_WEBSITE_URL
#error "TARVIK_WEBSITE_URL must be set by the build"
#endif

namespace tarvik::model {

namespace memberRole {

std::optional<MemberRole> fromRawValue(const QString& text) {
    return enumFromText<MemberRole>(text);
}

QString rawValue(MemberRole role) {
    return enumQText(role);
}

// Gives the order of power for comparisons. The enum is declared from owner down to viewer, so
// comparing its raw values would turn the result around.
int rank(MemberRole role) {
    switch (role) {
    case MemberRole::owner:
        return 3;
    case MemberRole::admin:
        return 2;
    case MemberRole::member:
        return 1;
    case MemberRole::viewer:
        return 0;
    }
    // Reached only by a value outside the four enumerators, which then ranks as low as a viewer.
    return 0;
}

QString detail(MemberRole role) {
    const QString world = QStringLiteral("World").toLower();
    const QString scene = QStringLiteral("Scene").toLower();
    const QString jobs = QStringLiteral("Jobs").toLower();
    switch (role) {
    case MemberRole::owner:
        return QStringLiteral("Everything an admin can do, and makes other owners and can delete the ") +
               world + u'.';
    case MemberRole::admin:
        return QStringLiteral("Everything a member can do, and invites and removes people and changes their "
                              "roles, up to admin.");
    case MemberRole::member:
        return QStringLiteral("Builds and changes the ") + scene +
               QStringLiteral(", connects accounts, sets up schedules and approves.");
    case MemberRole::viewer:
        return QStringLiteral("Uses the ") + scene + QStringLiteral(": runs ") + jobs +
               QStringLiteral(
                   " and asks the agent. Can't change cells, and their messages wait for a member to "
                   "approve.");
    }
    return {};
}

const QUrl& helpURL() {
    // The setting must be a string literal, since it is joined with the path at compile time.
    static const QUrl url(QStringLiteral(TARVIK_WEBSITE_URL "/concepts/roles"), QUrl::StrictMode);
    return url;
}

} // namespace memberRole

const RoleChanges& RoleChanges::none() {
    static const RoleChanges value{};
    return value;
}

// Written by hand: the scene comes from "sceneId" or else "organizationId".
SceneMember SceneMember::decode(const KeyedReader& r) {
    SceneMember m;
    m.id = r.decode<QString>("id");
    // "organizationId" is looked at only when "sceneId" holds nothing, so "sceneId" wins when both
    // are there.
    if (auto scene = r.optional<QString>("sceneId"))
        m.sceneId = *scene;
    else
        m.sceneId = r.decode<QString>("organizationId");
    // A missing user id becomes the empty text, which isPending reads as no account attached.
    m.userId = r.value<QString>("userId", QString());
    m.role = r.decode<MemberRole>("role");
    m.invitedAt = r.decode<TKDate>("invitedAt");
    m.joinedAt = r.optional<TKDate>("joinedAt");
    m.githubId = r.optional<QString>("githubId");
    m.githubUsername = r.optional<QString>("githubUsername");
    m.name = r.decode<QString>("name");
    m.email = r.optional<QString>("email");
    m.avatarUrl = r.optional<QString>("avatarUrl");
    return m;
}

void SceneMember::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("sceneId", sceneId);
    w.encode("userId", userId);
    w.encode("role", role);
    w.encode("invitedAt", invitedAt);
    w.encode("joinedAt", joinedAt);
    w.encode("githubId", githubId);
    w.encode("githubUsername", githubUsername);
    w.encode("name", name);
    w.encode("email", email);
    w.encode("avatarUrl", avatarUrl);
}

// Both signs are needed: a member with a user id but no join date is not pending.
bool SceneMember::isPending() const {
    return !joinedAt && userId.isEmpty();
}

QString SceneMember::initials() const {
    // Dropping empty pieces keeps double spaces from counting as words. Only the first two words
    // are used: "one two three" gives "OT", while the single word "single" gives "SI".
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return firstGraphemes(name, 2).toUpper();
    return (firstGraphemes(pieces[0], 1) + firstGraphemes(pieces[1], 1)).toUpper();
}

namespace {

// Space separators and the tab; line breaks stay.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    // Stopping at `start` makes a text of blanks alone come out empty instead of running past its
    // beginning.
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Drops a name that only repeats the GitHub username, the email or the email's part before the
// "@". With the username "sam", the name " Sam " is trimmed, matches without regard to case, and
// gives nothing.
std::optional<QString> SceneMember::realName() const {
    const QString trimmed = trimmedBlanks(name);
    // "Unknown" is treated as a placeholder, in exactly this spelling.
    if (trimmed.isEmpty() || trimmed == u"Unknown")
        return std::nullopt;
    QStringList candidates;
    if (githubUsername)
        candidates.push_back(*githubUsername);
    if (email) {
        candidates.push_back(*email);
        const QStringList parts = email->split(u'@', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            candidates.push_back(parts.front());
    }
    const QString lowered = canonicalText(trimmed).toLower();
    for (const QString& c : candidates)
        if (canonicalText(c).toLower() == lowered)
            return std::nullopt;
    return trimmed;
}

QString SceneMember::handle() const {
    if (githubUsername && !githubUsername->isEmpty())
        return u'@' + *githubUsername;
    if (auto real = realName())
        return *real;
    if (email && !email->isEmpty())
        return *email;
    // Last resort: the raw name, even one that realName turned down, such as "Unknown".
    return name;
}

// Leaves out whatever handle already shows. With a GitHub username, both the real name and the
// email can appear; without one, the real name is the handle and only the email remains; if the
// email is the handle, nothing is left and the line is absent.
std::optional<QString> SceneMember::detailLine() const {
    const QString h = handle();
    QStringList parts;
    if (auto real = realName(); real && !textEquals(*real, h))
        parts.push_back(*real);
    if (email && !email->isEmpty() && !textEquals(*email, h))
        parts.push_back(*email);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

RoleChanges SceneMember::roleChanges(std::optional<MemberRole> actingRole, bool isSoleOwner) const {
    // Only admins and owners may change members; an unknown acting role counts as no right.
    if (!actingRole || memberRole::rank(*actingRole) < memberRole::rank(MemberRole::admin))
        return RoleChanges::none();
    // An owner can be changed only by an owner, and the sole owner by nobody, themselves included,
    // so the place keeps an owner.
    if (role == MemberRole::owner && (*actingRole != MemberRole::owner || isSoleOwner))
        return RoleChanges::none();
    RoleChanges changes;
    changes.canRemove = true;
    // An admin can hand out roles up to their own; only an owner can add another owner. The
    // member's current role stays in the list.
    changes.roles = {MemberRole::viewer, MemberRole::member, MemberRole::admin};
    if (*actingRole == MemberRole::owner)
        changes.roles.push_back(MemberRole::owner);
    return changes;
}

} // namespace tarvik::model
