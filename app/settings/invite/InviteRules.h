#pragma once

#include "model/coding/TKDate.h"
#include "model/workspace/SceneMember.h"
#include "services/github/GitHubRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::settings::invite {

// The person the invite sheet adds: a member of the world, a GitHub account (id 0 for a suggestion
// whose profile has not arrived) or an e-mail address.
struct Invitee {
    enum class Kind { worldMember, github, email };
    Kind kind = Kind::email;
    model::SceneMember member;
    services::GitHubSearchUser account;
    QString email;

    friend bool operator==(const Invitee&, const Invitee&) = default;
};

// The trimmed, lower-cased text when it holds "@" and "." and no blank; none otherwise.
std::optional<QString> emailCandidate(const QString& text);
// Whether a changed text asks GitHub: two characters or more (as a reader counts them), no "@".
bool searchesGitHub(const QString& text);
// The world's members not in the scene whose name, GitHub login or e-mail holds the text (any case).
std::vector<model::SceneMember> matchingWorldMembers(const std::vector<model::SceneMember>& base,
                                                     const QString& text);

// The member record sent for the invitee; none without one, or for a GitHub account whose id is
// still 0.
std::optional<model::SceneMember> memberToAdd(const std::optional<Invitee>& invitee,
                                              const std::optional<services::GitHubUser>& details,
                                              model::MemberRole role, const QString& sceneId,
                                              model::TKDate now, const QString& newId);
// Owners may give every role; everyone else viewer, member and admin.
std::vector<model::MemberRole> assignableRoles(std::optional<model::MemberRole> myRole);

QString inviteeTitle(const Invitee& invitee, const std::optional<services::GitHubUser>& details);
QString inviteeSubtitle(const Invitee& invitee, const std::optional<services::GitHubUser>& details);
// The first two characters of a login, upper-cased.
QString loginInitials(const QString& login);

// The outcome view after an e-mail invitation.
QString outcomeTitle(const model::SceneMember& member);
QString outcomeSentence(const model::SceneMember& member);

// The relation line of a suggestion ("mutual", "org", "collaborator", anything else).
QString relationSymbol(const QString& source);
QString relationLabel(const QString& source);

} // namespace tarvik::settings::invite
