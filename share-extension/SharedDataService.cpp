/*
 * Gives the share code its view of the shared settings and the stored sign-in: server address,
 * token, last used scenes and cached lists. Values are read from the settings or the token store
 * on each call and not kept here. authToken() and preferredSceneId() both walk a fixed order of
 * sources and return the first hit. hexColor() stands apart and turns a hex text into a colour.
 */
#include "SharedDataService.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

#include <algorithm>

namespace tarvik::share {

using services::ServerConfig;

SharedDataService::SharedDataService(model::Settings& shared, services::TokenStore& tokens,
                                     const model::Clock& clock)
    : m_shared(shared)
    , m_tokens(tokens)
    , m_clock(clock) {}

QString SharedDataService::serverURL() const {
    return ServerConfig::currentServerURL(m_shared);
}

std::optional<QString> SharedDataService::activeAccountId() const {
    return m_shared.text(ServerConfig::activeAccountKey);
}

std::optional<QString> SharedDataService::authToken(const std::optional<QString>& serverURL) const {
    if (const auto active = activeAccountId()) {
        // An active account whose item holds no token does not end the search; the server's item
        // is tried next.
        if (auto token = m_tokens.readToken(services::authkeys::tokenKey(*active)))
            return token;
    }
    const QString server = serverURL.value_or(this->serverURL());
    if (auto token = m_tokens.readToken(services::authkeys::tokenKey(server)))
        return token;
    // The item of no server was written for the built-in server: it is never sent to another one.
    if (server == ServerConfig::defaultServerURL())
        return m_tokens.readToken(tokenKey);
    return std::nullopt;
}

// Lists the items authToken() would try for the current server, in the same order; a change to one
// must be made to both. An active account on the built-in server gives three keys, no account on
// another server gives one.
QStringList SharedDataService::tokenItemKeys() const {
    QStringList keys;
    if (const auto active = activeAccountId())
        keys.append(services::authkeys::tokenKey(*active));
    const QString server = serverURL();
    keys.append(services::authkeys::tokenKey(server));
    if (server == ServerConfig::defaultServerURL())
        keys.append(QString(tokenKey));
    return keys;
}

QString SharedDataService::accentHex() const {
    return m_shared.text(accentHexKey).value_or(QString(defaultAccentHex));
}

std::optional<QString> SharedDataService::lastOrgId() const {
    return m_shared.text(lastOrgKey);
}

std::optional<QString> SharedDataService::lastSceneId() const {
    return m_shared.text(lastSceneKey);
}

std::optional<QString> SharedDataService::lastShareSceneId() const {
    return m_shared.text(lastShareSceneKey);
}

void SharedDataService::setLastShareSceneId(const QString& id) {
    m_shared.setText(lastShareSceneKey, id);
}

std::optional<double> SharedDataService::lastOpenDate() const {
    const double seconds = m_shared.number(lastOpenTimestampKey).value_or(0.0);
    // The negated form turns away NaN along with zero and negative numbers.
    if (!(seconds > 0))
        return std::nullopt;
    return seconds;
}

std::vector<SharedDataService::RecentScene> SharedDataService::recentScenes() const {
    const auto bytes = m_shared.data(recentScenesKey);
    if (!bytes)
        return {};
    std::vector<RecentScene> scenes;
    try {
        scenes = model::plainJSONDecoder().decode<std::vector<RecentScene>>(*bytes);
    } catch (const model::DecodingError&) {
        return {};
    }
    // Latest first, as preferredSceneId() takes the front one; scenes with equal times keep their
    // stored order.
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const RecentScene& a, const RecentScene& b) { return a.lastUsed > b.lastUsed; });
    return scenes;
}

std::optional<QString> SharedDataService::preferredSceneId() const {
    const double now = m_clock.now().unixSeconds();
    if (auto share = lastShareSceneId())
        return share;
    // The limit is 86400 seconds, one day: opened at 1000, the last scene counts at 87399 and no
    // longer at 87400. The share scene above has no such limit.
    if (const auto opened = lastOpenDate(); opened && now - *opened < 86400.0) {
        if (auto last = lastSceneId())
            return last;
    }
    const auto recent = recentScenes();
    if (!recent.empty())
        return recent.front().id;
    return std::nullopt;
}

std::vector<SharedDataService::CachedOrg> SharedDataService::cachedOrgs() const {
    return services::sharecache::storedWorlds(m_shared);
}

std::vector<SharedDataService::CachedScene> SharedDataService::cachedScenes() const {
    return services::sharecache::storedScenes(m_shared);
}

void SharedDataService::saveCache(const std::vector<CachedOrg>& orgs,
                                  const std::vector<CachedScene>& scenes) {
    services::sharecache::update(m_shared, orgs, scenes, m_clock);
}

QString shortHash(const QString& text) {
    return ServerConfig::serverKey(text);
}

QColor hexColor(const QString& hex) {
    // Strips a leading "#" and other outer marks: "#FF8000" becomes "FF8000". Marks between the
    // digits stay.
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && !hex.at(begin).isLetterOrNumber())
        ++begin;
    while (end > begin && !hex.at(end - 1).isLetterOrNumber())
        --end;
    const QString trimmed = hex.mid(begin, end - begin);

    // Reads the leading hex digits only; no digit reads as 0.
    quint64 value = 0;
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        // The switch below still goes by the whole trimmed length: "12G" stops at value 0x12 but
        // counts as three characters, giving red 0, green 17 and blue 34.
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<quint64>(digit);
    }

    // Kept, fully opaque, for any length other than 3, 6 or 8, also for an empty text.
    int a = 255;
    int r = 66;
    int g = 133;
    int b = 244;
    switch (trimmed.size()) {
    // Eight digits put alpha first: "80FF0000" is red at alpha 128. The fall-through then reads
    // the lower six digits as usual.
    case 8:
        a = static_cast<int>((value >> 24) & 0xFF);
        [[fallthrough]];
    case 6:
        r = static_cast<int>((value >> 16) & 0xFF);
        g = static_cast<int>((value >> 8) & 0xFF);
        b = static_cast<int>(value & 0xFF);
        break;
    case 3:
        // Multiplying by 17 repeats the digit, as 0xF * 17 is 0xFF: "F80" gives 255, 136, 0.
        r = static_cast<int>((value >> 8) & 0xF) * 17;
        g = static_cast<int>((value >> 4) & 0xF) * 17;
        b = static_cast<int>(value & 0xF) * 17;
        break;
    default:
        break;
    }
    return QColor::fromRgb(r, g, b, a);
}

} // namespace tarvik::share
