#pragma once

#include "model/async/SharedFlight.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::services {
struct ServerAccount;
}

namespace tarvik::store {

class DataStore;

// The world-list load: every signed-in account's server at once (each with its own address and
// token), or the active account's server alone when no account is listed. One load runs at a
// time; later callers wait for it. A run makes up to three passes while nothing is held and a pass
// failed, 2 and 4 seconds apart, and ends with the arrivals of the active account when it went
// well. An answer that arrives after the store was cleared (sign-out) is dropped.
class WorldListLoad {
  public:
    explicit WorldListLoad(DataStore& store)
        : m_store(store) {}

    // `allowCachedSummary` false asks the servers to refresh their summaries; a caller that joins a
    // running load has no say.
    QCoro::Task<void> load(bool allowCachedSummary);
    // Unless forced, nothing when a world list was applied less than 10 seconds ago.
    QCoro::Task<void> refreshIfStale(bool force);
    // At most once every 10 seconds unless forced: the world list when stale, then the selected
    // world when it was not loaded since this refresh began.
    QCoro::Task<void> refreshOnForeground(bool force);

  private:
    QCoro::Task<void> run(bool allowCachedSummary);
    QCoro::Task<void> fromActiveServer(bool allowCachedSummary, std::uint64_t generation);
    QCoro::Task<void> fromAllServers(std::vector<services::ServerAccount> accounts, bool allowCachedSummary,
                                     std::uint64_t generation);

    DataStore& m_store;
    model::SharedFlight<void> m_flight;
    std::optional<double> m_foregroundStartedAt; // monotonic seconds
};

} // namespace tarvik::store
