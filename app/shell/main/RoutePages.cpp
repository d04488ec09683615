/*
 * Turns navigation routes into values QML can read: a string key for each page of a path, and a
 * map of one page's fields, with the scene's name looked up in the store at call time.
 */
#include "shell/main/RoutePages.h"

#include "store/DataStore.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

QStringList pageKeys(const std::vector<model::AppRoute>& path) {
    using RouteCase = model::AppRoute::Case;
    QStringList keys;
    // Keys keep the path's order, so key i belongs to route i; a kind without a branch here would
    // add no key and shift the later ones.
    for (const model::AppRoute& route : path) {
        switch (route.kind) {
        case RouteCase::sceneList:
            keys.append(u"list:"_s + route.organizationId);
            break;
        case RouteCase::sceneDetail:
            keys.append(u"scene:"_s + route.sceneId);
            break;
        case RouteCase::jobDetail:
            keys.append(u"job:"_s + route.sceneId + u'/' + route.jobId);
            break;
        case RouteCase::scheduledJobDetail:
            keys.append(u"scheduled:"_s + route.sceneId + u'/' + route.jobId);
            break;
        }
    }
    return keys;
}

QVariantMap pageOf(const model::AppRoute& route, const store::DataStore* store) {
    // Indexed by the numeric value of route.kind, so the order must follow the enumerators of
    // model::AppRoute::Case.
    static const QString kinds[] = {u"list"_s, u"scene"_s, u"job"_s, u"scheduled"_s};
    QVariantMap page{{u"kind"_s, kinds[static_cast<int>(route.kind)]},
                     {u"organizationId"_s, route.organizationId},
                     {u"sceneId"_s, route.sceneId},
                     {u"jobId"_s, route.jobId}};
    // Without a store or a held scene, sceneName is absent, not empty.
    if (store && !route.sceneId.isEmpty()) {
        if (const auto scene = store->scene(route.sceneId)) {
            page.insert(u"sceneName"_s, scene->name);
        }
    }
    return page;
}

} // namespace tarvik::shell
