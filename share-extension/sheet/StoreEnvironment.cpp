/*
 * Forwards the server address and token straight from the store without caching, and answers every
 * renewal with false.
 */
#include "StoreEnvironment.h"

#include "share-extension/SharedDataService.h"

namespace tarvik::share {

QString StoreEnvironment::currentServerURL() const {
    return m_store.serverURL();
}

std::optional<QString> StoreEnvironment::currentToken() const {
    return m_store.authToken();
}

QCoro::Task<bool> StoreEnvironment::renewSignIn() {
    co_return false;
}

} // namespace tarvik::share
