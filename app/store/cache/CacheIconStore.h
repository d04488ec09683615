#pragma once

#include "CacheService.h"

#include "services/icons/IconStore.h"

namespace tarvik::store {

// Lets the icon service keep its catalogue in the disk cache ("icons.json"), so that the copy goes
// with the rest of the cache at sign-out.
class CacheIconStore final : public services::IconStore {
  public:
    explicit CacheIconStore(CacheService& cache)
        : m_cache(&cache) {}

    // The stored lists; the time of the copy is not handed out (it stays at the reference date).
    QCoro::Task<std::optional<services::CachedIcons>> loadIcons() override;
    // Stores the lists with the time of this save; the given time is not used.
    QCoro::Task<void> saveIcons(services::CachedIcons icons) override;

  private:
    CacheService* m_cache;
};

} // namespace tarvik::store
