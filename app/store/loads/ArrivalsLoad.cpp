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
    const auto accountId = s.tokens.sharedDefaults().text(services::ServerConfig::activeAccountKey);
    const auto generation = m_store.dataGeneration();
    try {
        auto arrivals = co_await api::fetchArrivals(s.api, credentials->serverBaseURL, credentials->token);
        if (!store || generation != m_store.dataGeneration())
            co_return;
        m_accountId = accountId;
        m_store.setArrivals(std::move(arrivals));
    } catch (...) {
        if (store)
            model::logDebug(QStringLiteral("[Arrivals] load failed: ") +
                                api::describeError(std::current_exception()),
                            kSource);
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
    try {
        co_await api::markArrivalSeen(s.api, worldId, credentials->serverBaseURL, credentials->token);
    } catch (...) {
        if (store)
            model::logWarn(QStringLiteral("[Arrivals] mark seen failed for ") + worldId.left(8) +
                               QStringLiteral(": ") + api::describeError(std::current_exception()),
                           kSource);
    }
}

} // namespace tarvik::store
