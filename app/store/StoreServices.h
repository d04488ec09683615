#pragma once

#include <QString>

#include <memory>

namespace tarvik::services {
class AppServices;
class IconService;
} // namespace tarvik::services

namespace tarvik::store {

class CacheIconStore;
class CacheService;
class ComposerDraftSaver;
class ComposerDraftStore;

// The store's part of the composition root, built on the services' root: the disk cache, the
// icon catalogue (kept in the disk cache), the composer drafts and their saver, made in dependency order,
// owned, installed as the process-wide instances and taken out again in reverse order. It also gives
// authentication what sign-out reaches in the store (the disk cache is emptied). Creation reads no file.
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

  private:
    services::AppServices& m_services;
    std::unique_ptr<CacheService> m_cache;
    std::unique_ptr<CacheIconStore> m_iconStore;
    std::unique_ptr<services::IconService> m_icons;
    std::unique_ptr<ComposerDraftStore> m_drafts;
    std::unique_ptr<ComposerDraftSaver> m_draftSaver;
};

} // namespace tarvik::store
