/*
 * Overwrites the clearStore and reloadWorlds hooks of the given set; both hold a QPointer, so
 * calling them after the store is destroyed does nothing.
 */
#include "StoreHooks.h"

#include "store/DataStore.h"

#include <QPointer>

namespace tarvik::store {

services::AuthHooks storeAuthHooks(DataStore& store, services::AuthHooks others) {
    QPointer<DataStore> target(&store);
    others.clearStore = [target] {
        if (target)
            target->clearData();
    };
    others.reloadWorlds = [target]() -> QCoro::Task<void> {
        if (target)
            co_await target->loadOrganizations(true);
    };
    return others;
}

} // namespace tarvik::store
