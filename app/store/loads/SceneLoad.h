#pragma once

#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::store {

class DataStore;

// Brings the store's copy of one scene up to date. Every load passes the store's scene gate, so a
// scene has at most one load at a time and a load asked for meanwhile runs once after it; the fetch
// asks for what changed since the last head the gate holds. The answer is merged into the held
// state and published only when something shown changed; the scene's disk copy follows every
// answer, written behind the load (queued before the load ends, in order with the cache's other
// writes). A failed fetch logs and shows the disk copy, or sets the store's `sceneLoadError` when
// there is nothing to show. Cancelled loads end silently. Never fails to its caller.
class SceneLoad {
  public:
    explicit SceneLoad(DataStore& store)
        : m_store(store) {}

    QCoro::Task<void> load(QString sceneId);
    // Cancels every load in flight (sign-out): none of them stores a head or touches the store.
    void cancelAll();

  private:
    QCoro::Task<void> fallBackToDisk(QString sceneId, QString accountId, QString message);
    // Waits for a scene's disk copy, then writes its world's when the scene was renamed.
    QCoro::Task<void> afterDiskCopy(QCoro::Task<void> written, QString renamedWorldId);
    void reload(const QString& sceneId);

    DataStore& m_store;
    model::CancellationToken m_cancel; // replaced by cancelAll
};

} // namespace tarvik::store
