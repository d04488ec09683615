#pragma once

#include "ProviderDefinition.h"
#include "model/core/DescribedError.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>
#include <vector>

namespace tarvik::model {

// Where the asset type registry gets the server's provider definitions: the API client's
// "/api/asset-types" request. Failures are thrown: a UserFacingError (or another exception whose
// what() is the description), or the DecodingError of a body that does not read.
class AssetTypeSource {
  public:
    virtual ~AssetTypeSource() = default;
    virtual QCoro::Task<std::vector<ProviderDefinition>> fetchAssetTypes() = 0;
};

} // namespace tarvik::model
