#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::store {

class DataStore;

// The notices of having been added to a world or scene, for the active account: loaded after each
// world-list load, dropped per world once seen (here at once, on the server after). Neither
// operation fails to its caller; a failure is logged and the held notices stay as they are. A load
// whose request crossed a world's "seen" on its way to the server answers from before the server
// took it: that world's notices in it are left out, so a dismissed notice does not come back with
// it (a later load brings it back if the server never took the "seen").
class ArrivalsLoad {
  public:
    explicit ArrivalsLoad(DataStore& store)
        : m_store(store) {}

    QCoro::Task<void> load();
    // Removes every notice of the world and tells the server of the account the notices came from
    // (the active one when that account has no token any more).
    QCoro::Task<void> markSeen(QString worldId);
    void reset() { m_accountId.reset(); }

  private:
    DataStore& m_store;
    std::optional<QString> m_accountId; // whose notices are held
    // The worlds whose "seen" is on its way, with the count of posts in flight for each.
    QHash<QString, int> m_seenInFlight;
    // For each load running: the worlds whose "seen" was on its way at some moment while it ran.
    std::vector<std::shared_ptr<QSet<QString>>> m_running;
};

} // namespace tarvik::store
