/*
 * Loads the list of worlds from the servers, puts it in the store in place of the old one, then
 * writes it to disk. Overlapping calls of load share one run, which on each pass asks either every
 * configured account's server or the active one alone, and tries again while the store is empty
 * and an error is set. The two refresh methods put a time limit in front of load. The generation
 * taken when a run starts is handed to each pass, and an answer is dropped once the store's number
 * differs from it.
 */
#include "WorldListLoad.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include "api/APIError.h"
#include "api/endpoints/WorldSummaries.h"
#include "api/fetch/ServerConversion.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AccountCredentials.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

#include <QPointer>

#include <exception>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");
const QString kSelectedWorldKey = QStringLiteral("tarvik_selected_org_id");
// Used by both refresh methods, against the time the last list was applied and against the start
// of the last foreground refresh. The comparison is strict: after 9.9 seconds a call is skipped,
// after exactly 10 it goes through.
constexpr double kListFreshness = 10; // seconds

// What one account's server said.
struct Outcome {
    QString accountId;
    // Set, even if empty, when the server answered. When both this and the error are unset the
    // account had no token, which fromAllServers treats differently from a failure.
    std::optional<std::vector<api::WorldListing>> listings;
    std::exception_ptr error;
};

// The strings are taken by value because the coroutine goes on after the caller's loop variables
// are gone. A failed fetch is returned in the outcome instead of thrown, so one server's failure
// does not end the wait for the others.
QCoro::Task<Outcome> askServer(api::APIService& api, QString accountId, QString server,
                               std::optional<QString> token, bool allowCachedSummary) {
    Outcome outcome{std::move(accountId), std::nullopt, nullptr};
    if (!token)
        co_return outcome; // no token: nothing sent, nothing logged
    try {
        outcome.listings = co_await api::fetchOrgSummaries(api, server, *token, allowCachedSummary);
    } catch (...) {
        outcome.error = std::current_exception();
        model::logError(QStringLiteral("Failed to load orgs from ") + server + QStringLiteral(": ") +
                            api::errorCaseText(outcome.error),
                        api::describeError(outcome.error), kSource);
    }
    co_return outcome;
}

// The listed worlds of an account. A world the store holds keeps its own values where the listing
// carries none, so a reload of the list never puts a stand-in in place of what the server said.
std::vector<model::TKScene> worldsOf(const std::vector<api::WorldListing>& listings, const QString& accountId,
                                     const DataStore& store) {
    std::vector<model::TKScene> worlds;
    worlds.reserve(listings.size());
    for (const auto& listing : listings) {
        const SceneState* held = store.state(listing.world.id);
        if (held && held->scene.isWorld())
            worlds.push_back(api::keepHeldValues(listing.world, listing.carried, held->scene));
        else
            worlds.push_back(listing.world);
        // Set last, so the world belongs to the account that listed it whichever branch above made
        // the copy.
        worlds.back().accountId = accountId;
    }
    return worlds;
}

// The user's role in each listed world, where the listing names one; a world already known keeps
// its role unless `wins`.
void addRoles(const std::vector<api::WorldListing>& listings, QHash<QString, model::MemberRole>& roles,
              bool wins = true) {
    for (const auto& listing : listings) {
        if (listing.myRole && (wins || !roles.contains(listing.world.id)))
            roles.insert(listing.world.id, *listing.myRole);
    }
}

// Keeps the fraction, so 2500 ms gives 2.5 and can be compared with kListFreshness.
double seconds(std::chrono::milliseconds monotonic) {
    return static_cast<double>(monotonic.count()) / 1000.0;
}

} // namespace

QCoro::Task<void> WorldListLoad::load(bool allowCachedSummary) {
    co_await m_flight.share([this, allowCachedSummary] { return run(allowCachedSummary); });
}

QCoro::Task<void> WorldListLoad::run(bool allowCachedSummary) {
    // The store can be destroyed while a coroutine is suspended. The pointer is then null, so it
    // is checked after an await before m_store is touched again.
    QPointer<DataStore> store(&m_store);
    const std::uint64_t generation = m_store.dataGeneration();
    m_store.setIsLoading(true);
    m_store.setLoadError(std::nullopt);
    for (int pass = 0;; ++pass) {
        // Read again on each pass, so an account added or removed during a pause counts in the
        // next one.
        std::vector<services::ServerAccount> accounts = m_store.services().config.accounts();
        if (accounts.empty())
            co_await fromActiveServer(allowCachedSummary, generation);
        else
            co_await fromAllServers(std::move(accounts), allowCachedSummary, generation);
        if (!store)
            co_return;
        if (generation != m_store.dataGeneration())
            co_return; // signed out meanwhile: the reset has set the flags
        // Worlds held from before also end the loop, even if this pass failed. With nothing held
        // and an error set, pass 0 waits 2 seconds and pass 1 waits 4; pass 2 leaves here before
        // another wait.
        if (!m_store.rootScenes().empty() || !m_store.loadError() || pass == 2)
            break;
        co_await m_store.services().clock.sleep(std::chrono::seconds(2 * (pass + 1)));
        if (!store || generation != m_store.dataGeneration())
            co_return;
    }
    if (!m_store.loadError()) {
        co_await m_store.loadArrivals();
        if (!store)
            co_return;
    }
    // Cleared last, so the store counts as loading through the pauses between passes and the
    // arrivals load too.
    m_store.setIsLoading(false);
}

QCoro::Task<void> WorldListLoad::fromActiveServer(bool allowCachedSummary, std::uint64_t generation) {
    QPointer<DataStore> store(&m_store);
    const DataStoreServices& s = m_store.services();
    std::optional<std::vector<api::WorldListing>> listings;
    std::exception_ptr error;
    if (const auto credentials = services::activeAccountCredentials(s.tokens)) {
        try {
            listings = co_await api::fetchOrgSummaries(s.api, credentials->serverBaseURL, credentials->token,
                                                       allowCachedSummary);
        } catch (...) {
            error = std::current_exception();
        }
    } else {
        // Missing credentials become an error, so they take the same path as a failed request
        // below.
        error = std::make_exception_ptr(api::APIError::unauthorized());
    }
    if (!store || generation != m_store.dataGeneration())
        co_return;
    if (error) {
        // While worlds are held the failure is only logged, and the list already there stays.
        if (m_store.rootScenes().empty())
            m_store.setLoadError(api::describeError(error));
        model::logError(QStringLiteral("Failed to load from API: ") + api::errorCaseText(error),
                        api::describeError(error), kSource);
        co_return;
    }
    const QString accountId = s.config.activeAccountId().value_or(QString());
    std::vector<model::TKScene> worlds = worldsOf(*listings, accountId, m_store);
    QHash<QString, model::MemberRole> roles;
    addRoles(*listings, roles);
    m_store.m_state.replaceWorlds(worlds, accountId, roles);
    m_store.setLastOrganizationsRefresh(s.clock.now());
    m_store.bumpRevision(QStringLiteral("loadOrgsFromActiveServer"));
    // The state and the revision are updated by now, so a slow disk delays only the end of the
    // load. The list is moved here because this is its last use.
    co_await s.cache.saveOrganizations(std::move(worlds));
    if (store)
        m_store.refreshShareCache();
}

QCoro::Task<void> WorldListLoad::fromAllServers(std::vector<services::ServerAccount> accounts,
                                                bool allowCachedSummary, std::uint64_t generation) {
    QPointer<DataStore> store(&m_store);
    const DataStoreServices& s = m_store.services();
    // Every server is asked at once; the answers are then taken in the order of the accounts, so
    // the outcome does not depend on which server answers first.
    std::vector<QCoro::Task<Outcome>> asked;
    asked.reserve(accounts.size());
    for (const auto& account : accounts) {
        const QString accountId = account.id();
        const QString server =
            account.url.isEmpty() ? services::ServerConfig::defaultServerURL() : account.url;
        asked.push_back(askServer(s.api, accountId, server,
                                  s.tokens.readToken(services::authkeys::tokenKey(accountId)),
                                  allowCachedSummary));
    }
    std::vector<Outcome> outcomes;
    outcomes.reserve(asked.size());
    // QCoro tasks start when they are created, so waiting for them one by one takes about as long
    // as the slowest server, not the sum of all.
    for (auto& task : asked)
        outcomes.push_back(co_await std::move(task));
    if (!store || generation != m_store.dataGeneration())
        co_return;

    // A world two accounts list is held once: the active account's copy wins, else the first.
    const std::optional<QString> active = s.config.activeAccountId();
    std::vector<model::TKScene> merged;
    // Maps a world's id to its index in merged, which lets a later copy replace an earlier one in
    // place.
    QHash<QString, std::size_t> position;
    std::optional<QString> firstError;
    QHash<QString, model::MemberRole> roles;
    const auto add = [&](model::TKScene world, bool fromActive) {
        const auto it = position.constFind(world.id);
        if (it == position.cend()) {
            position.insert(world.id, merged.size());
            merged.push_back(std::move(world));
        } else if (fromActive) {
            // The world keeps its place in the list. If account A lists a world at index 0 and the
            // active account B lists it too, B's copy goes into index 0 and nothing else moves.
            merged[it.value()] = std::move(world);
        }
    };
    for (auto& outcome : outcomes) {
        const bool fromActive = active && *active == outcome.accountId;
        if (outcome.listings) {
            // Roles follow the same rule as the worlds: the active account's role overwrites,
            // another account's only fills a gap.
            addRoles(*outcome.listings, roles, fromActive);
            for (auto& world : worldsOf(*outcome.listings, outcome.accountId, m_store))
                add(std::move(world), fromActive);
        } else if (outcome.error) {
            // An account whose server failed keeps the worlds the store holds for it, so an outage
            // does not take them off the list. An account without a token has no error and adds
            // nothing.
            for (const model::TKScene& world : m_store.rootScenes()) {
                if (world.accountId == outcome.accountId)
                    add(world, fromActive);
            }
            if (!firstError)
                firstError = api::describeError(outcome.error);
        }
    }
    // No single account is named because the list spans several; each world already carries its
    // own account id.
    m_store.m_state.replaceWorlds(merged, std::nullopt, roles);
    m_store.setLastOrganizationsRefresh(s.clock.now());
    m_store.bumpRevision(QStringLiteral("loadOrgsFromAllServers: ") + QString::number(merged.size()) +
                         QStringLiteral(" orgs"));
    // The error is set only when no world is left to show. It is the first in account order, not
    // the first to arrive.
    if (m_store.rootScenes().empty() && firstError)
        m_store.setLoadError(firstError);
    co_await s.cache.saveOrganizations(std::move(merged));
    if (store)
        m_store.refreshShareCache();
}

QCoro::Task<void> WorldListLoad::refreshIfStale(bool force) {
    const auto& last = m_store.lastOrganizationsRefresh();
    // A store that has not applied a list yet counts as stale.
    if (!force && last &&
        m_store.services().clock.now().secondsSinceReferenceDate - last->secondsSinceReferenceDate <
            kListFreshness)
        co_return;
    co_await load(true);
}

QCoro::Task<void> WorldListLoad::refreshOnForeground(bool force) {
    QPointer<DataStore> store(&m_store);
    const DataStoreServices& s = m_store.services();
    // Two clocks are read: the monotonic one spaces the refreshes and is not moved by changes to
    // the system time, while the calendar time is compared with the world's last load below.
    const double startedAt = seconds(s.clock.monotonicNow());
    const model::TKDate startTime = s.clock.now();
    if (!force && m_foregroundStartedAt && startedAt - *m_foregroundStartedAt < kListFreshness)
        co_return;
    // Stored before the first await, so a second unforced call made while this one is still
    // loading returns early. Forced calls store it too.
    m_foregroundStartedAt = startedAt;
    co_await refreshIfStale(force);
    if (!store)
        co_return;
    const auto selected = s.appDefaults.text(kSelectedWorldKey);
    if (!selected || !m_store.state(*selected))
        co_return;
    const auto& loaded = m_store.lastOrganizationRefresh();
    const auto it = loaded.constFind(*selected);
    // A world whose load was recorded at or after startTime is fresh enough, for example one that
    // another caller loaded while the list was being fetched.
    if (force || it == loaded.cend() || it.value() < startTime)
        co_await m_store.loadOrganization(*selected);
}

} // namespace tarvik::store
