/*
 * Flattens the unarchived worlds and their scenes into two lists, working out the server once per
 * world and repeating it in each scene's entry.
 */
#include "ShareTargets.h"

namespace tarvik::store {

QString serverOfAccount(const QString& accountId, const QString& defaultServer) {
    const qsizetype bar = accountId.indexOf(QLatin1Char('|'));
    // "s1|u7" and "s1" both give "s1"; "|u7" leaves an empty text and so gives the default.
    const QString server = bar < 0 ? accountId : accountId.left(bar);
    return server.isEmpty() ? defaultServer : server;
}

ShareTargets shareTargets(const SceneLists& lists, const QString& defaultServer) {
    ShareTargets targets;
    const std::vector<model::TKScene> worlds = lists.worlds(false);
    for (const model::TKScene& world : worlds) {
        const QString server = serverOfAccount(world.accountId, defaultServer);
        targets.worlds.push_back({world.id, world.name, server});
        for (const model::TKScene& scene : lists.scenesInWorld(world.id, false))
            targets.scenes.push_back(
                {scene.id, scene.name, scene.iconName, scene.tint, world.id, world.name, server});
    }
    return targets;
}

} // namespace tarvik::store
