#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::services {

// A world the share program offers as a target. Written with the field names as keys.
struct ShareOrgCache {
    QString id;
    QString name;
    std::optional<QString> serverURL;

    TK_RECORD(ShareOrgCache, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(serverURL, optional))
};

// A scene the share program offers as a target, with its world.
struct ShareSceneCache {
    QString id;
    QString name;
    QString icon;
    std::optional<QString> tint;
    QString orgId;
    QString orgName;
    std::optional<QString> serverURL;

    TK_RECORD(ShareSceneCache, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(icon, required),
              TK_FIELD(tint, optional), TK_FIELD(orgId, required), TK_FIELD(orgName, required),
              TK_FIELD(serverURL, optional))
};

// The lists of share targets in the shared settings, which the share program reads and, after its
// own load, writes in the same form.
namespace sharecache {

inline constexpr QLatin1String kOrgsKey{"share_cached_orgs"};
inline constexpr QLatin1String kScenesKey{"share_cached_scenes"};
inline constexpr QLatin1String kTimestampKey{"share_cache_timestamp"};

// Replaces both lists and stamps the time of the write (seconds since 1970, with fraction). A list
// that cannot be encoded leaves its stored value; the time is written in every case.
void update(model::Settings& shared, const std::vector<ShareOrgCache>& worlds,
            const std::vector<ShareSceneCache>& scenes, const model::Clock& clock);

// The stored lists; empty when missing or unreadable.
std::vector<ShareOrgCache> storedWorlds(const model::Settings& shared);
std::vector<ShareSceneCache> storedScenes(const model::Settings& shared);

// Drops the targets of one server (an entry without a server address is of the built-in default
// server), so a signed-out account's worlds are not offered until the store writes the lists again.
// Entries carry only the server address: the caller makes sure no other account of that server
// stays signed in. A list that is missing or does not decode is left as stored; the time is written
// when a list was.
void removeServer(model::Settings& shared, const QString& serverAddress, const model::Clock& clock);

} // namespace sharecache

} // namespace tarvik::services
