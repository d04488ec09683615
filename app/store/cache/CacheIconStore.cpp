/*
 * Repacks the icon lists between the service's single value and the cache's separate arguments,
 * awaiting the cache each way.
 */
#include "CacheIconStore.h"

namespace tarvik::store {

QCoro::Task<std::optional<services::CachedIcons>> CacheIconStore::loadIcons() {
    auto lists = co_await m_cache->loadIcons();
    // A miss stays distinct from a stored catalogue with empty lists.
    if (!lists)
        co_return std::nullopt;
    co_return services::CachedIcons{std::move(lists->organizationIcons), std::move(lists->sceneIcons),
                                    std::move(lists->tintColors), model::TKDate{}};
}

QCoro::Task<void> CacheIconStore::saveIcons(services::CachedIcons icons) {
    // `icons` is this coroutine's own parameter, so its lists can be moved out.
    co_await m_cache->saveIcons(std::move(icons.organizationIcons), std::move(icons.sceneIcons),
                                std::move(icons.tintColors));
}

} // namespace tarvik::store
