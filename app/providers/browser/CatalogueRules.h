#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/Asset.h"

#include <QString>

#include <vector>

// Which providers the add-to-scene catalogue shows as tiles, and which of the scene's cells match
// its search.
namespace tarvik::providers::catalogue {

// The providers with no add action, or one of kind "create" or "pick-file", or "build" when the
// sheet's caller takes a follow-up; with a search text only those whose name or an asset type's
// name holds it (ignoring case). The server's order is kept.
std::vector<const api::Provider*> visibleProviders(const std::vector<api::Provider>& providers,
                                                   const QString& searchText, bool takesFollowUp);
// The scene's cells whose name, type or description holds the search text; none without one.
std::vector<const model::Asset*> matchingSceneAssets(const std::vector<model::Asset>& cells,
                                                     const QString& searchText);
// The provider still waits for its account: drawn faded, with a badge.
bool needsConnection(const api::Provider& provider);

} // namespace tarvik::providers::catalogue
