/*
 * Wires the cache, icons, drafts and data store together in the constructor, where each object
 * gets references to objects that already exist. Authentication and logging are connected after
 * the store is built, and the shared pointers are set last. start() is a separate step that fills
 * the store and then lets the reader prepare from it. The destructor withdraws the shared pointers
 * and hooks in its body, while the members they reach are still alive.
 */
#include "StoreServices.h"

#include "model/async/Launch.h"
#include "model/core/Settings.h"
#include "services/LoggingService.h"
#include "store/DataStore.h"
#include "store/hooks/StoreHooks.h"
#include "store/hooks/StoreReader.h"

#include "services/AppServices.h"
#include "services/auth/AuthService.h"
#include "services/device/DeviceHeartbeatService.h"
#include "services/icons/IconService.h"
#include "store/cache/CacheIconStore.h"
#include "store/cache/CacheService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include <QHostInfo>

#include <QPointer>

namespace tarvik::store {

StoreServices::StoreServices(services::AppServices& services, QString cacheDirectory)
    : m_services(services) {
    model::Clock& clock = services.clock();
    m_cache = std::make_unique<CacheService>(std::make_shared<const CacheFolder>(
        cacheDirectory.isEmpty() ? CacheFolder::defaultDirectory() : cacheDirectory, clock));
    // The draft store keeps the lambda below, so it holds a guarded pointer: once authentication
    // is gone the answer is no user instead of a dangling read. The user is looked up at each
    // call, so a change of account is seen.
    const QPointer<services::AuthService> auth(&services.auth());
    m_iconStore = std::make_unique<CacheIconStore>(*m_cache);
    m_icons = std::make_unique<services::IconService>(services.api(), *m_iconStore, clock);
    m_drafts = std::make_unique<ComposerDraftStore>(services.sharedSettings(), clock,
                                                    [auth]() -> std::optional<QString> {
                                                        if (!auth || !auth->currentUser())
                                                            return std::nullopt;
                                                        return auth->currentUser()->id;
                                                    });
    m_draftSaver = std::make_unique<ComposerDraftSaver>(*m_drafts, clock);

    // The theme manager belongs to the screens, which install it when they exist.
    m_store = std::make_unique<DataStore>(DataStoreServices{services.api(),
                                                            *m_cache,
                                                            services.serverConfig(),
                                                            services.auth(),
                                                            services.tokens(),
                                                            clock,
                                                            services.appSettings(),
                                                            {},
                                                            QHostInfo::localHostName(),
                                                            &services.heartbeat()});
    m_reader = std::make_unique<StoreReader>(*m_store);
    m_logFlags = std::make_shared<StoreLogFlags>(*m_store);
    services.logging().setFlagProvider(m_logFlags);

    // Starts from the hooks already installed, because setHooks below puts back the whole set.
    services::AuthHooks hooks = storeAuthHooks(*m_store, services.auth().hooks());
    CacheService* cache = m_cache.get();
    // Captures the bare cache pointer, which stays valid only because the destructor empties this
    // hook before the cache is destroyed.
    hooks.clearDiskCache = [cache] { return cache->clearAll(); };
    services.auth().setHooks(std::move(hooks));

    CacheService::setShared(m_cache.get());
    services::IconService::setShared(m_icons.get());
    ComposerDraftStore::setShared(m_drafts.get());
    ComposerDraftSaver::setShared(m_draftSaver.get());
}

void StoreServices::start(DataStore::ShareCacheRefresh refresh) {
    // Must come before the preparation below, which would otherwise work on a store without the
    // cached worlds.
    m_store->loadFromCacheSync(refresh);
    // The search's first key press finds what the store holds prepared.
    model::launch(m_store.get(), m_reader->prepareAhead(QLocale()), QStringLiteral("search preparation"));
}

StoreServices::~StoreServices() {
    ComposerDraftSaver::setShared(nullptr);
    ComposerDraftStore::setShared(nullptr);
    services::IconService::setShared(nullptr);
    CacheService::setShared(nullptr);
    // Takes the current set and empties three entries, so that the other hooks stay as they are.
    services::AuthHooks hooks = m_services.auth().hooks();
    hooks.clearDiskCache = {};
    hooks.clearStore = {};
    hooks.reloadWorlds = {};
    m_services.auth().setHooks(std::move(hooks));
    // The flag provider was built on the store, so logging lets go of it before the store is
    // destroyed.
    m_services.logging().setFlagProvider(nullptr);
}

} // namespace tarvik::store
