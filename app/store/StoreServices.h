#pragma once

#include "store/DataStore.h"

#include <QString>

#include <memory>

namespace tarvik::services {
class AppServices;
class IconService;
} // namespace tarvik::services

namespace tarvik::store {

class CacheIconStore;
class CacheService;
class StoreLogFlags;
class StoreReader;
class ComposerDraftSaver;
class ComposerDraftStore;

// The store's part of the composition root, built on the services' root: the disk cache, the
// icon catalogue (kept in the disk cache), the composer drafts and their saver and the data store,
// made in dependency order, owned, installed as the process-wide instances and taken out again in
// reverse order. It also gives authentication what sign-out reaches in the store (the disk cache
// and the data store are emptied, the worlds loaded again), gives logging the store's debug flag,
// and keeps the store's reader for the workspace search. Creation reads no file: start() reads the
// cached worlds.
class StoreServices {
  public:
    // `cacheDirectory` empty: the user's cache folder.
    explicit StoreServices(services::AppServices& services, QString cacheDirectory = {});
    ~StoreServices();
    StoreServices(const StoreServices&) = delete;
    StoreServices& operator=(const StoreServices&) = delete;

    CacheService& cache() const { return *m_cache; }
    ComposerDraftStore& drafts() const { return *m_drafts; }
    ComposerDraftSaver& draftSaver() const { return *m_draftSaver; }
    services::IconService& icons() const { return *m_icons; }
    DataStore& store() const { return *m_store; }
    const StoreReader& reader() const { return *m_reader; }

    // Fills the store from the disk cache, before the first window shows, and prepares the search's
    // snapshot of it on a worker; the share program's lists are refreshed as `refresh` says.
    void start(DataStore::ShareCacheRefresh refresh = DataStore::ShareCacheRefresh::now);

  private:
    services::AppServices& m_services;
    std::unique_ptr<CacheService> m_cache;
    std::unique_ptr<CacheIconStore> m_iconStore;
    std::unique_ptr<services::IconService> m_icons;
    std::unique_ptr<ComposerDraftStore> m_drafts;
    std::unique_ptr<ComposerDraftSaver> m_draftSaver;
    std::unique_ptr<DataStore> m_store;
    std::unique_ptr<StoreReader> m_reader;
    std::shared_ptr<StoreLogFlags> m_logFlags;
};

} // namespace tarvik::store
