#pragma once

#include "api/fetch/CarriedWorldValues.h"
#include "api/wire/ConversationRecords.h"
#include "api/wire/SceneRecords.h"
#include "api/wire/ServerAsset.h"
#include "api/wire/ServerSceneMember.h"
#include "api/wire/WorldRecords.h"

#include "model/assets/Asset.h"
#include "model/coding/TKDate.h"
#include "model/workspace/Job.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QString>

namespace tarvik::api {

// The conversions of the server's records into the application's. They are pure: they read one
// record, fill every field of the result and never fail. Each takes the moment that stands in for a
// time the server sent but that cannot be read ("now"); callers pass nothing and get the clock time.

// A server time text: ISO 8601 internet date-time with or without fractional seconds (zone
// required); `now` for any other text.
model::TKDate parseDate(const QString& text, model::TKDate now = model::TKDate::systemNow());

// The world values that each kind of record carries.
CarriedWorldValues carriedValues(const ServerOrganizationSummary& org);
CarriedWorldValues carriedValues(const ServerOrganizationFull& org);

// `listed` with the values its record did not carry taken from `held`, the store's copy of the same
// world.
model::TKScene keepHeldValues(model::TKScene listed, const CarriedWorldValues& carried,
                              const model::TKScene& held);

// A world. Icon "cube" when none is sent; description, approval, visibility and notification as the
// record says (empty, true where it says nothing); no rules, no parent, sort order 0.
model::TKScene sceneFromOrganization(const ServerOrganization& org,
                                     model::TKDate now = model::TKDate::systemNow());
// The same, with the record's sort order (0 when absent) and last activity.
model::TKScene sceneFromFullOrganization(const ServerOrganizationFull& org,
                                         model::TKDate now = model::TKDate::systemNow());

// A row of an account's world list, read as a world record is, with its sort order (0 when absent),
// metadata, last activity and guest flag.
model::TKScene sceneFromOrganizationSummary(const ServerOrganizationSummary& org,
                                            model::TKDate now = model::TKDate::systemNow());

// The scene records: one mapping for all three kinds, over the fields they share.
model::TKScene sceneFromServerRow(const ServerSceneRow& row, model::TKDate now = model::TKDate::systemNow());
inline model::TKScene sceneFromServer(const ServerScene& s, model::TKDate now = model::TKDate::systemNow()) {
    return sceneFromServerRow(s, now);
}
inline model::TKScene sceneFromServerSummary(const ServerSceneSummary& s,
                                             model::TKDate now = model::TKDate::systemNow()) {
    return sceneFromServerRow(s, now);
}
inline model::TKScene sceneFromServerFull(const ServerSceneFull& s,
                                          model::TKDate now = model::TKDate::systemNow()) {
    return sceneFromServerRow(s, now);
}

// A job of the scene `sceneId` (the record's own scene id is not read).
model::Job jobFromConversation(const ServerConversation& conversation, const QString& sceneId,
                               model::TKDate now = model::TKDate::systemNow());

// A member; a role text that is none of the four roles gives `member`.
model::SceneMember memberFromServer(const ServerSceneMember& member,
                                    model::TKDate now = model::TKDate::systemNow());

// A cell. Creation time `now` when absent or unreadable; no available views, no infrastructure
// flag, not link-shared; "is_managed" is not carried.
model::Asset assetFromServer(const ServerAsset& asset, model::TKDate now = model::TKDate::systemNow());
// The same, taking the cell's values instead of copying them.
model::Asset assetFromServer(ServerAsset&& asset, model::TKDate now = model::TKDate::systemNow());

} // namespace tarvik::api
