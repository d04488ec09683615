/*
 * Builds a scene's web addresses from its account's server, the slug of its world and its own
 * slug. Both builders give nothing without a server or a scene slug, but they differ when the
 * world is missing: the full address leaves it out, the MCP address is refused. With server "srv",
 * world "w" and scene "s" they give "srv/w/s" and "srv/mcp/w/s"; with no held world, "srv/s" and
 * none.
 */
#include "settings/scene/SceneAddresses.h"

#include "services/ServerConfig.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

namespace {

// Strips every slash at both ends, so joining with a single slash cannot double it: "/srv//"
// becomes "srv".
QString trimSlashes(QString text) {
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString serverOf(const model::TKScene& scene) {
    const QString server = scene.accountId.isEmpty()
                               ? services::ServerConfig::defaultServerURL()
                               : services::ServerConfig::serverURLOfAccount(scene.accountId);
    return trimSlashes(server);
}

} // namespace

std::optional<QString> sceneFullAddress(const model::TKScene& scene, const WorldLookup& world) {
    const QString server = serverOf(scene);
    const QString slug = scene.slug.trimmed();
    if (server.isEmpty() || slug.isEmpty())
        return std::nullopt;
    if (scene.parentId) {
        // An empty `world` function counts as a world that isn't held; calling it would throw.
        const auto held = world ? world(scene.worldId()) : std::nullopt;
        if (held && !held->slug.isEmpty())
            return server + u'/' + held->slug + u'/' + slug;
    }
    return server + u'/' + slug;
}

std::optional<QString> sceneMCPAddress(const model::TKScene& scene, const WorldLookup& world) {
    const QString server = serverOf(scene);
    const QString slug = scene.slug.trimmed();
    if (server.isEmpty() || slug.isEmpty())
        return std::nullopt;
    if (!scene.parentId)
        return server + u"/mcp/"_s + slug;
    const auto held = world ? world(scene.worldId()) : std::nullopt;
    if (!held)
        return std::nullopt;
    const QString worldSlug = held->slug.trimmed();
    if (worldSlug.isEmpty())
        return std::nullopt;
    return server + u"/mcp/"_s + worldSlug + u'/' + slug;
}

QString displayAddress(const QString& address) {
    QString shown = address;
    shown.remove(u"https://"_s);
    return shown;
}

} // namespace tarvik::settings
