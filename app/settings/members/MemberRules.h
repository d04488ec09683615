#pragma once

#include "model/workspace/SceneMember.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::settings::members {

// Higher rank first, then by name in the locale's case-insensitive order; stable.
void sortMembers(std::vector<model::SceneMember>& members);
// The member is the place's only joined owner (a pending owner invitation counts for nothing).
bool isSoleOwner(const model::SceneMember& member, const std::vector<model::SceneMember>& joined);
// A joined member of a scene whose user is not among the world's members (false while those are not held).
bool isGuest(const model::SceneMember& member, bool isScene,
             const std::vector<model::SceneMember>& worldMembers);
// The footer's sentences about who can open the place and who may change roles; empty for none.
QString accessText(bool isScene, bool visibleToOrg, std::optional<model::MemberRole> myRole);
// "Owner", "Admin", "Member", "Viewer".
QString roleName(model::MemberRole role);
// Where an invitation went: the e-mail address, else the name.
QString addressOf(const model::SceneMember& member);

struct Confirmation {
    QString title;
    QString message;
    QString button;
};
Confirmation removeConfirmation(const model::SceneMember& member, const QString& place);
Confirmation blockConfirmation(const model::SceneMember& member, const QString& place);

// The notice titles of failed actions.
QString removeFailureTitle(const model::SceneMember& member);
QString blockFailureTitle(const model::SceneMember& member);
QString addToWorldFailureTitle(const model::SceneMember& member);

// The world member that makes a scene's guest a member of its world.
model::SceneMember worldMemberFor(const model::SceneMember& guest, const QString& worldId, model::TKDate now);

} // namespace tarvik::settings::members
