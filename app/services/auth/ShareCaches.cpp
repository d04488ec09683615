/*
 * Reads and writes two JSON lists of share targets in a settings store, with a time beside them
 * that marks the last write. Saving and loading go through one pair of templates, so both lists
 * treat bad data alike. Removing a server reads both lists, filters what decoded, writes that back
 * and then stamps the time.
 */
#include "ShareCaches.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"

#include <algorithm>

namespace tarvik::services {

namespace sharecache {

namespace {

template <class T> void store(model::Settings& shared, QLatin1String key, const std::vector<T>& list) {
    QByteArray bytes;
    try {
        bytes = model::plainJSONEncoder().encode(list);
    } catch (const std::exception&) {
        return; // keep what was stored
    }
    shared.setData(key, bytes);
}

// The stored list; nothing when the key is missing or its data does not decode.
template <class T> std::optional<std::vector<T>> readable(const model::Settings& shared, QLatin1String key) {
    const auto bytes = shared.data(key);
    if (!bytes)
        return std::nullopt;
    try {
        return model::plainJSONDecoder().decode<std::vector<T>>(*bytes);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

// Missing and undecodable data both become an empty list here. removeServer calls readable
// directly because it must tell those cases from a stored list that is empty.
template <class T> std::vector<T> load(const model::Settings& shared, QLatin1String key) {
    return readable<T>(shared, key).value_or(std::vector<T>{});
}

// An entry with no address, or an empty one, is compared as the default server's. The match is
// exact text, so a trailing slash makes it another server.
bool isOfServer(const std::optional<QString>& serverURL, const QString& address) {
    const QString own = serverURL && !serverURL->isEmpty() ? *serverURL : ServerConfig::defaultServerURL();
    return own == address;
}

void stamp(model::Settings& shared, const model::Clock& clock) {
    shared.setNumber(kTimestampKey, clock.now().unixSeconds());
}

} // namespace

void update(model::Settings& shared, const std::vector<ShareOrgCache>& worlds,
            const std::vector<ShareSceneCache>& scenes, const model::Clock& clock) {
    store(shared, kOrgsKey, worlds);
    store(shared, kScenesKey, scenes);
    stamp(shared, clock);
}

std::vector<ShareOrgCache> storedWorlds(const model::Settings& shared) {
    return load<ShareOrgCache>(shared, kOrgsKey);
}

std::vector<ShareSceneCache> storedScenes(const model::Settings& shared) {
    return load<ShareSceneCache>(shared, kScenesKey);
}

void removeServer(model::Settings& shared, const QString& serverAddress, const model::Clock& clock) {
    // A list that cannot be read is not this program's to overwrite (the share program may write a
    // newer form): it stays as stored.
    auto worlds = readable<ShareOrgCache>(shared, kOrgsKey);
    auto scenes = readable<ShareSceneCache>(shared, kScenesKey);
    // With neither list readable nothing is written, so the stored time stays too. With one
    // readable, that one is filtered and the time moves on.
    if (!worlds && !scenes)
        return;
    if (worlds) {
        std::erase_if(*worlds,
                      [&](const ShareOrgCache& w) { return isOfServer(w.serverURL, serverAddress); });
        store(shared, kOrgsKey, *worlds);
    }
    if (scenes) {
        std::erase_if(*scenes,
                      [&](const ShareSceneCache& s) { return isOfServer(s.serverURL, serverAddress); });
        store(shared, kScenesKey, *scenes);
    }
    stamp(shared, clock);
}

} // namespace sharecache

} // namespace tarvik::services
