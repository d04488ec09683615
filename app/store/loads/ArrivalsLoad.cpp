/*
 * Fetches the active account's arrival notices into the store, and drops a world's notices once
 * they are seen, telling the server afterwards. Both operations are coroutines that can overlap,
 * so they share two records: the posts on their way per world, and one set of crossed worlds per
 * running load. markSeen writes into those sets, and each load filters its answer by its own. A
 * load also records whose notices it stored, which markSeen uses to pick the token.
 */
#include "ArrivalsLoad.h"

#include "store/DataStore.h"

#include "api/APIError.h"
#include "api/endpoints/WorldSummaries.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AccountCredentials.h"
#include "services/auth/TokenStore.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tarvik::store {

namespace {
const QString kSource = QStringLiteral("DataStore");
}

QCoro::Task<void> ArrivalsLoad::load() {
    QPointer<DataStore> store(&m_store);
    const DataStoreServices& s = m_store.services();
    const auto credentials = services::activeAccountCredentials(s.tokens);
    if (!credentials)
        co_return;
    // Read before the request, so the notices are filed under the account they were asked for even
    // if the active one changes meanwhile.
    const auto accountId = s.tokens.sharedDefaults().text(services::ServerConfig::activeAccountKey);
    const auto generation = m_store.dataGeneration();
    auto crossed = std::make_shared<QSet<QString>>();
    for (auto it = m_seenInFlight.cbegin(); it != m_seenInFlight.cend(); ++it)
        crossed->insert(it.key());
    m_running.push_back(crossed);
    try {
        auto arrivals = co_await api::fetchArrivals(s.api, credentials->serverBaseURL, credentials->token);
        if (!store)
            co_return;
        // This compares pointers, so only this load's set goes. It comes before the generation
        // check so that a dropped answer leaves no set behind.
        std::erase(m_running, crossed);
        if (generation != m_store.dataGeneration())
            co_return;
        std::erase_if(arrivals, [&](const api::Arrival& a) { return crossed->contains(a.worldId); });
        m_accountId = accountId;
        m_store.setArrivals(std::move(arrivals));
    } catch (...) {
        if (store) {
            std::erase(m_running, crossed);
            model::logDebug(QStringLiteral("[Arrivals] load failed: ") +
                                api::describeError(std::current_exception()),
                            kSource);
        }
    }
}

QCoro::Task<void> ArrivalsLoad::markSeen(QString worldId) {
    QPointer<DataStore> store(&m_store);
    const auto& held = m_store.arrivals();
    std::vector<api::Arrival> kept;
    for (const auto& arrival : held) {
        if (arrival.worldId != worldId)
            kept.push_back(arrival);
    }
    // With nothing held for the world there is nothing to tell the server, so a repeated call
    // sends no second post.
    if (kept.size() == held.size())
        co_return;
    m_store.setArrivals(std::move(kept));

    const DataStoreServices& s = m_store.services();
    std::optional<services::AccountCredentials> credentials;
    if (m_accountId)
        credentials = services::accountCredentials(s.tokens, *m_accountId);
    if (!credentials)
        credentials = services::activeAccountCredentials(s.tokens);
    if (!credentials)
        co_return;
    // Both records are filled before the post starts: a load begun later copies the id from this
    // count, one already running gets it in the loop below. Two overlapping posts count 1, 2, then
    // 1, and the id goes at 0.
    ++m_seenInFlight[worldId];
    for (const auto& load : m_running)
        load->insert(worldId);
    try {
        co_await api::markArrivalSeen(s.api, worldId, credentials->serverBaseURL, credentials->token);
    } catch (...) {
        if (store)
            model::logWarn(QStringLiteral("[Arrivals] mark seen failed for ") + worldId.left(8) +
                               QStringLiteral(": ") + api::describeError(std::current_exception()),
                           kSource);
    }
    if (!store)
        co_return;
    if (const auto it = m_seenInFlight.find(worldId); it != m_seenInFlight.end() && --*it <= 0)
        m_seenInFlight.erase(it);
}

} // namespace tarvik::store
