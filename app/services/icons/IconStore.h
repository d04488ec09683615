#pragma once

#include "model/coding/Record.h"

#include "model/coding/Coding.h"
#include "model/coding/TKDate.h"
#include "services/icons/IconRecords.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace tarvik::services {

// The icon catalogue as it is kept on disk between runs.
struct CachedIcons {
    std::optional<std::vector<IconsResponse::IconCategory>> organizationIcons;
    std::optional<std::vector<IconsResponse::IconCategory>> sceneIcons;
    std::vector<IconsResponse::TintColor> tintColors;
    model::TKDate cachedAt; // written, never used to expire the copy

    TK_RECORD(CachedIcons, TK_FIELD(organizationIcons, optional), TK_FIELD(sceneIcons, optional),
              TK_FIELD(tintColors, required), TK_FIELD(cachedAt, required))
};

// Where the catalogue is kept between runs: the application keeps it in the disk cache
// (store::CacheIconStore), whose folder sign-out empties.
class IconStore {
  public:
    virtual ~IconStore() = default;
    // The stored copy; nothing when there is none or it cannot be read.
    virtual QCoro::Task<std::optional<CachedIcons>> loadIcons() = 0;
    // Replaces the stored copy; failures stay here.
    virtual QCoro::Task<void> saveIcons(CachedIcons icons) = 0;
};

} // namespace tarvik::services
