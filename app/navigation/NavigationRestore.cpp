// The coordinator's launch restore of the persisted route and its summary of route lists.

#include "navigation/NavigationCoordinator.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::navigation {

namespace {

using Route = model::AppRoute;
using C = model::AppRoute::Case;

} // namespace

// The checks that refuse a record all come before the account switch, so a refused record leaves
// the active account as it was.
std::optional<std::vector<model::AppRoute>> NavigationCoordinator::restoredLaunchRoutes() {
    if (m_uiTesting) {
        return std::nullopt;
    }
    const std::optional<PersistedRouteState> record = persistedRoute();
    if (!record) {
        return std::nullopt;
    }
    // With no list callback set the list is empty, so a record of another user is refused below
    // and no account can be switched to.
    const std::vector<Account> accounts = m_accounts.list ? m_accounts.list() : std::vector<Account>{};

    // Saved under another user: only while that user is still signed in on some account.
    const std::optional<QString> currentUser = m_identity.userId ? m_identity.userId() : std::nullopt;
    // Both ids must be known for this check: a record without a user id, or a launch with no
    // current user, passes on to the account step.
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
    // The account id names server and user together, so it takes precedence; the server address is
    // consulted only for a record without one.
    if (record->accountId) {
        if (record->accountId != active) {
            const auto it = std::find_if(accounts.begin(), accounts.end(),
                                         [&](const Account& a) { return a.id() == *record->accountId; });
            if (it != accounts.end()) {
                switchTo(it->id());
            }
        }
    } else if (record->serverURL) {
        // Accounts on the built-in server carry an empty url, so the default address is turned
        // into an empty one before comparing; otherwise a record saved there would not find an
        // account such as "|u1".
        const QString wanted =
            *record->serverURL == m_accounts.defaultServerURL ? QString() : *record->serverURL;
        const auto it =
            std::find_if(accounts.begin(), accounts.end(), [&](const Account& a) { return a.url == wanted; });
        if (it != accounts.end() && it->id() != active) {
            switchTo(it->id());
        }
    }

    // The list runs from outermost to innermost page. World w, scene s and job j give three
    // routes; a job without a scene is dropped, since its route needs the scene's id.
    std::vector<Route> routes{Route::sceneList(record->organizationId)};
    if (record->sceneId) {
        routes.push_back(Route::sceneDetail(*record->sceneId));
        if (record->jobId) {
            routes.push_back(Route::jobDetail(*record->sceneId, *record->jobId));
        }
    }
    return routes;
}

NavigationCoordinator::RouteSummary
NavigationCoordinator::routeSummary(const std::vector<model::AppRoute>& routes) {
    // Each kind is overwritten independently as the list is walked: scene A, a job of A, then
    // scene B gives scene B together with A's job route.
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
            // The whole route is kept, not just an id, so a caller can still tell a scheduled job
            // from a plain one.
            summary.jobRoute = r;
            break;
        }
    }
    return summary;
}

} // namespace tarvik::navigation
