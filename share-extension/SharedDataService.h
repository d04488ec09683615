#pragma once

#include "model/coding/Record.h"
#include "services/auth/ShareCaches.h"

#include <QColor>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::services {
class TokenStore;
}

namespace tarvik::share {

// What the application keeps for the share program, read where the application writes it: the
// shared settings file and the token items of the secret store. Nothing is kept here: every call
// reads the stored value at that moment, and every failure is an empty or default answer.
class SharedDataService {
  public:
    using CachedOrg = services::ShareOrgCache;
    using CachedScene = services::ShareSceneCache;

    // A scene another program noted as recently used. `lastUsed` is seconds since 2001-01-01 UTC.
    struct RecentScene {
        QString id;
        QString name;
        QString orgId;
        QString orgName;
        std::optional<QString> icon;
        std::optional<QString> tint;
        double lastUsed = 0;

        TK_RECORD(RecentScene, TK_FIELD_AS(id, "id", required), TK_FIELD_AS(name, "name", required),
                  TK_FIELD_AS(orgId, "orgId", required), TK_FIELD_AS(orgName, "orgName", required),
                  TK_FIELD_AS(icon, "icon", optional), TK_FIELD_AS(tint, "tint", optional),
                  TK_FIELD_AS(lastUsed, "lastUsed", required))
    };

    static constexpr QLatin1String tokenKey{"tarvik_auth_token"}; // the item of no server (older installs)
    static constexpr QLatin1String lastOrgKey{"tarvik_last_org_id"};
    static constexpr QLatin1String lastSceneKey{"tarvik_last_scene_id"};
    static constexpr QLatin1String lastShareSceneKey{"tarvik_last_share_scene_id"};
    static constexpr QLatin1String lastOpenTimestampKey{"tarvik_last_open_timestamp"};
    static constexpr QLatin1String recentScenesKey{"tarvik_recent_scenes"};
    static constexpr QLatin1String accentHexKey{"tarvik_accent_hex"};
    static constexpr QLatin1String defaultAccentHex{"34D058"};

    SharedDataService(model::Settings& shared, services::TokenStore& tokens, const model::Clock& clock);

    // The active server address as stored, else the built-in one.
    QString serverURL() const;
    std::optional<QString> activeAccountId() const;
    // The active account's token, else the given (or current) server's, else, for the built-in
    // server only, the token of no server.
    std::optional<QString> authToken(const std::optional<QString>& serverURL = std::nullopt) const;
    QString accentHex() const;
    // The secret-store items authToken() may read, in the order it reads them (to fill the token
    // store's memo off the GUI thread before the sheet shows).
    QStringList tokenItemKeys() const;

    std::optional<QString> lastOrgId() const;
    std::optional<QString> lastSceneId() const;
    std::optional<QString> lastShareSceneId() const;
    void setLastShareSceneId(const QString& id);
    // Seconds since 1970 when a positive time is stored.
    std::optional<double> lastOpenDate() const;
    // Newest first; scenes of equal time keep their stored order.
    std::vector<RecentScene> recentScenes() const;
    // The scene the sheet preselects.
    std::optional<QString> preferredSceneId() const;

    std::vector<CachedOrg> cachedOrgs() const;
    std::vector<CachedScene> cachedScenes() const;
    void saveCache(const std::vector<CachedOrg>& orgs, const std::vector<CachedScene>& scenes);

  private:
    model::Settings& m_shared;
    services::TokenStore& m_tokens;
    const model::Clock& m_clock;
};

// 12 lower-case hex digits: the first 6 bytes of the SHA-256 of the UTF-8 text.
QString shortHash(const QString& text);

// A colour from "RGB", "RRGGBB" or "AARRGGBB" hex text (a leading "#" and other marks at the ends
// are dropped); any other length gives 4285F4.
QColor hexColor(const QString& hex);

} // namespace tarvik::share
