/*
 * Rules for inviting people: which typed text is an email or a search, what member record an
 * invitee becomes, and how the invitee and the outcome are worded. The functions keep no state. An
 * invitee comes from the world's members, from GitHub or from an email, and memberToAdd,
 * inviteeTitle and inviteeSubtitle branch on that kind. GitHub details are optional throughout,
 * with the account from the search as the fallback.
 */
#include "settings/invite/InviteRules.h"

#include <QObject>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::invite {

namespace {

// Counts characters as a reader sees them, so an emoji made of two UTF-16 units counts once. For
// "ab" the finder stops at 1 and 2 and then gives -1, which ends the loop with 2; an empty text
// gives 0.
int graphemes(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

QString capitalised(QString text) {
    // Indexing an empty string is out of range, hence the test.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

std::optional<QString> emailCandidate(const QString& text) {
    // Trimming comes first, so spaces around the text are forgiven and only whitespace inside it
    // rejects it. The check is a loose one: an at sign and a dot anywhere are enough.
    const QString e = text.trimmed().toLower();
    if (!e.contains(u'@') || !e.contains(u'.'))
        return std::nullopt;
    for (QChar c : e) {
        if (c.isSpace())
            return std::nullopt;
    }
    return e;
}

bool searchesGitHub(const QString& text) {
    // An at sign marks the text as an email being typed. Otherwise "a" is too short to search and
    // "ab" is enough.
    return !text.contains(u'@') && graphemes(text) >= 2;
}

// A match in the name, the GitHub username or the email is enough, ignoring case. The result keeps
// the order of `base`, and an empty text returns the whole list.
std::vector<model::SceneMember> matchingWorldMembers(const std::vector<model::SceneMember>& base,
                                                     const QString& text) {
    if (text.isEmpty())
        return base;
    const QString q = text.toLower();
    std::vector<model::SceneMember> out;
    for (const auto& m : base) {
        if (m.name.toLower().contains(q) || (m.githubUsername && m.githubUsername->toLower().contains(q)) ||
            (m.email && m.email->toLower().contains(q)))
            out.push_back(m);
    }
    return out;
}

std::optional<model::SceneMember> memberToAdd(const std::optional<Invitee>& invitee,
                                              const std::optional<services::GitHubUser>& details,
                                              model::MemberRole role, const QString& sceneId,
                                              model::TKDate now, const QString& newId) {
    if (!invitee)
        return std::nullopt;
    model::SceneMember m;
    m.id = newId;
    m.sceneId = sceneId;
    m.role = role;
    m.invitedAt = now;
    // joinedAt is set for a world member and a GitHub account but stays unset for an email, whose
    // owner has yet to sign in.
    switch (invitee->kind) {
    case Invitee::Kind::worldMember: {
        const auto& w = invitee->member;
        m.userId = w.userId;
        m.joinedAt = now;
        m.githubId = w.githubId;
        m.githubUsername = w.githubUsername;
        m.name = w.name;
        m.email = w.email;
        m.avatarUrl = w.avatarUrl;
        return m;
    }
    case Invitee::Kind::github: {
        const auto& a = invitee->account;
        const qint64 id = details ? details->id : a.id;
        // An id of 0 counts as missing, and no record is made without a usable GitHub id. The id
        // from the details takes precedence over the one from the search.
        if (id == 0)
            return std::nullopt;
        m.joinedAt = now;
        m.githubId = QString::number(id);
        m.githubUsername = a.login;
        m.name = details ? details->name.value_or(details->login) : a.login;
        // value_or covers only a missing name. A name that is present but empty gets past it and
        // is replaced by the login here.
        if (details && m.name.isEmpty())
            m.name = details->login;
        m.email = details ? details->email : std::nullopt;
        m.avatarUrl = details ? details->avatarUrl : a.avatarUrl;
        return m;
    }
    case Invitee::Kind::email:
        break;
    }
    m.email = invitee->email;
    // The part before the at sign stands in as the name.
    m.name = invitee->email.section(u'@', 0, 0);
    return m;
}

// Only an owner can hand out ownership. An unknown role compares unequal to owner and so gets the
// shorter list.
std::vector<model::MemberRole> assignableRoles(std::optional<model::MemberRole> myRole) {
    using model::MemberRole;
    if (myRole == MemberRole::owner)
        return {MemberRole::viewer, MemberRole::member, MemberRole::admin, MemberRole::owner};
    return {MemberRole::viewer, MemberRole::member, MemberRole::admin};
}

QString inviteeTitle(const Invitee& invitee, const std::optional<services::GitHubUser>& details) {
    switch (invitee.kind) {
    case Invitee::Kind::worldMember:
        return invitee.member.name;
    case Invitee::Kind::github:
        // A missing and an empty name both fall back to the login, as in memberToAdd. Before the
        // details arrive, the title is the login with an at sign.
        if (details)
            return details->name && !details->name->isEmpty() ? *details->name : details->login;
        return u'@' + invitee.account.login;
    case Invitee::Kind::email:
        break;
    }
    return invitee.email;
}

QString inviteeSubtitle(const Invitee& invitee, const std::optional<services::GitHubUser>& details) {
    switch (invitee.kind) {
    case Invitee::Kind::worldMember: {
        // The member record is the world's, so its role is the role in the world.
        return capitalised(model::memberRole::rawValue(invitee.member.role)) +
               QObject::tr(" in the world. A role here can raise that, never lower it.");
    }
    case Invitee::Kind::github: {
        QString line = u'@' + invitee.account.login + QObject::tr(" on GitHub");
        if (details && details->bio && !details->bio->isEmpty())
            line += u" · "_s + *details->bio;
        return line;
    }
    case Invitee::Kind::email:
        break;
    }
    return QObject::tr("They get an invite by email and join once they sign in with this address.");
}

QString loginInitials(const QString& login) {
    // "octocat" gives "OC"; a login of one letter gives just that letter.
    return login.left(2).toUpper();
}

QString outcomeTitle(const model::SceneMember& member) {
    // outcomeSentence tests the same isPending, so the title and the sentence agree.
    return member.isPending() ? QObject::tr("Invitation Sent") : QObject::tr("Member Added");
}

QString outcomeSentence(const model::SceneMember& member) {
    const QString recipient = member.email && !member.email->isEmpty() ? *member.email : member.name;
    const QString role = model::memberRole::rawValue(member.role).toLower();
    // The arg call with two values fills both markers in one pass, so a "%2" inside a recipient's
    // name is not taken for a marker.
    if (member.isPending())
        return QObject::tr("We emailed an invite to %1. They join as %2 once they sign in with that address.")
            .arg(recipient, role);
    return QObject::tr("%1 already has an account, so they're in now as %2.").arg(recipient, role);
}

// The sources tested here are the same as in relationLabel. An unknown one gets the plain person
// symbol here and an empty label there.
QString relationSymbol(const QString& source) {
    if (source == u"mutual"_s)
        return u"arrow.left.arrow.right"_s;
    if (source == u"org"_s)
        return u"building.2"_s;
    if (source == u"collaborator"_s)
        return u"person.and.arrow.left.and.arrow.right"_s;
    return u"person"_s;
}

QString relationLabel(const QString& source) {
    if (source == u"mutual"_s)
        return QObject::tr("Mutual");
    if (source == u"org"_s)
        return QObject::tr("World");
    if (source == u"collaborator"_s)
        return QObject::tr("Collaborator");
    return {};
}

} // namespace tarvik::settings::invite
