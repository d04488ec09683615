#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

namespace tarvik::store {

class DataStore;

// The load of one world in full (its record, its scenes and its members) and the disk copy of a
// world. A load of a world whose load runs returns at once; loads of different worlds run side by
// side. A failed load logs and, unless the store lists the world's scenes already, shows the disk
// copy. Neither ever fails to its caller.
class WorldLoad {
  public:
    explicit WorldLoad(DataStore& store)
        : m_store(store) {}

    QCoro::Task<void> load(QString worldId);
    // Writes the held world with its listed scenes and members, then the list of held worlds.
    QCoro::Task<void> persist(QString worldId);

  private:
    QCoro::Task<void> fallBackToDisk(QString worldId, QString accountId);

    DataStore& m_store;
    QSet<QString> m_loading; // worlds whose load runs
};

} // namespace tarvik::store
