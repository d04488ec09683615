// The coordinator's launch restore of the persisted route and its resolution of route lists
// against the store.

#include "shell/navigation/NavigationCoordinator.h"

#include "model/core/Log.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

using Route = model::AppRoute;
using C = model::AppRoute::Case;

// A world is a scene record without a parent; an id the store does not know is not a world.
bool isWorld(const std::optional<model::TKScene>& scene) {
    return scene && !scene->parentId;
}

} // namespace

// Turns the saved record into a route list, switching to the account it was saved under where that
// account is still listed. The ids are not checked against the store here; resolveRoutes does
// that.
std::optional<std::vector<model::AppRoute>> NavigationCoordinator::restoredLaunchRoutes() {
    if (m_uiTesting) {
        return std::nullopt;
    }
    const std::optional<PersistedRouteState> record = persistedRoute();
    if (!record) {
        return std::nullopt;
    }
    const std::vector<Account> accounts = m_accounts.list ? m_accounts.list() : std::vector<Account>{};

    // Saved under another user: only while that user is still signed in on some account.
    const std::optional<QString> currentUser = m_identity.userId ? m_identity.userId() : std::nullopt;
    // When either user id is absent there is nothing to compare, and the restore goes on.
    if (currentUser && record->userId && *record->userId != *currentUser) {
        const bool signedIn = std::any_of(accounts.begin(), accounts.end(),
                                          [&](const Account& a) { return a.userId == *record->userId; });
        if (!signedIn) {
            return std::nullopt;
        }
    }

    const std::optional<QString> active = m_identity.accountId ? m_identity.accountId() : std::nullopt;
    auto switchTo = [this](const QString& id) {
        if (m_accounts.switchTo) {
            m_accounts.switchTo(id);
        }
    };
    // The account id takes precedence; the server address is used only for a record without one.
    // If no listed account matches, the active account stays and the routes are still returned.
    if (record->accountId) {
        if (record->accountId != active) {
            const auto it = std::find_if(accounts.begin(), accounts.end(),
                                         [&](const Account& a) { return a.id() == *record->accountId; });
            if (it != accounts.end()) {
                switchTo(it->id());
            }
        }
    } else if (record->serverURL) {
        // Accounts on the default server are matched by an empty url, so a record naming that
        // server has to be compared as empty.
        const QString wanted =
            *record->serverURL == m_accounts.defaultServerURL ? QString() : *record->serverURL;
        const auto it =
            std::find_if(accounts.begin(), accounts.end(), [&](const Account& a) { return a.url == wanted; });
        if (it != accounts.end() && it->id() != active) {
            switchTo(it->id());
        }
    }

    // The list runs from the outside in: the world, then its scene, then the job. A job id without
    // a scene id is dropped, because the job route needs both.
    std::vector<Route> routes{Route::sceneList(record->organizationId)};
    if (record->sceneId) {
        routes.push_back(Route::sceneDetail(*record->sceneId));
        if (record->jobId) {
            routes.push_back(Route::jobDetail(*record->sceneId, *record->jobId));
        }
    }
    return routes;
}

// Folds a path into one value per level. A later route of the same level replaces an earlier one,
// so a path with scenes S and then T yields T; both kinds of job route share one slot.
NavigationCoordinator::RouteSummary
NavigationCoordinator::routeSummary(const std::vector<model::AppRoute>& routes) {
    RouteSummary summary;
    for (const Route& r : routes) {
        switch (r.kind) {
        case C::sceneList:
            summary.organizationId = r.organizationId;
            break;
        case C::sceneDetail:
            summary.sceneId = r.sceneId;
            break;
        case C::jobDetail:
        case C::scheduledJobDetail:
            summary.jobRoute = r;
            break;
        }
    }
    return summary;
}

// Gives nothing for a missing id, an id the store does not know, or a world, so callers need only
// one test.
std::optional<model::TKScene> NavigationCoordinator::knownChildScene(const std::optional<QString>& sceneId,
                                                                     const store::DataStore& store) {
    if (!sceneId) {
        return std::nullopt;
    }
    std::optional<model::TKScene> scene = store.scene(*sceneId);
    if (!scene || !scene->parentId) {
        return std::nullopt;
    }
    return scene;
}

// Loads only what is missing, then makes the world and scene current, saves the route and clears
// the pending ones. The routes are taken by value because the coroutine must own them across its
// suspensions.
QCoro::Task<std::optional<NavigationCoordinator::ResolvedRoute>>
NavigationCoordinator::resolveRoutes(std::vector<model::AppRoute> routes, store::DataStore& store) {
    const RouteSummary summary = routeSummary(routes);
    if (!summary.organizationId) {
        clearPendingRoutes();
        co_return std::nullopt;
    }
    const QString worldId = *summary.organizationId;
    // The coordinator or the store may be destroyed while a load is awaited. Both pointers become
    // null then, and they are tested after each co_await, before either object is used again.
    const QPointer<NavigationCoordinator> self(this);
    const QPointer<store::DataStore> alive(&store);

    if (!isWorld(store.scene(worldId))) {
        co_await store.loadOrganizations(true);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }
    // Read again after the load, since the first lookup may have found nothing.
    const std::optional<model::TKScene> world = store.scene(worldId);
    if (!isWorld(world)) {
        model::logWarn(u"Organization "_s + worldId + u" not found, skipping restore"_s,
                       u"NavigationCoordinator"_s);
        clearPendingRoutes();
        co_return std::nullopt;
    }
    if (store.listedScenes(worldId).empty()) {
        co_await store.loadOrganization(worldId);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }
    // A world whose list is not empty can still lack the wanted scene, so it is loaded for that
    // case too.
    if (summary.sceneId && !store.scene(*summary.sceneId)) {
        co_await store.loadOrganization(worldId);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }

    store.setCurrentOrganization(world);
    const std::optional<model::TKScene> scene = knownChildScene(summary.sceneId, store);
    store.setCurrentScene(scene);
    // A pending asset is dropped when there is no scene to show it in.
    if (!scene) {
        setPendingAssetId(std::nullopt);
    }

    // Built from what the store confirmed and not from the incoming routes, so a scene id that was
    // not found is not saved again.
    std::vector<Route> saved{Route::sceneList(worldId)};
    if (scene) {
        saved.push_back(Route::sceneDetail(scene->id));
    }
    if (summary.jobRoute) {
        saved.push_back(*summary.jobRoute);
    }
    persistRoute(saved);
    clearPendingRoutes();
    co_return ResolvedRoute{*world, scene, summary.jobRoute, std::move(routes)};
}

} // namespace tarvik::shell
