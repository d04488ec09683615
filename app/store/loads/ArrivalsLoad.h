#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::store {

class DataStore;

// The notices of having been added to a world or scene, for the active account: loaded after each
// world-list load, dropped per world once seen (here at once, on the server after). Neither
// operation fails to its caller; a failure is logged and the held notices stay as they are.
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
};

} // namespace tarvik::store
