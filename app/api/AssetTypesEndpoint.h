#pragma once

#include "APIService.h"

#include "model/assets/AssetTypeSource.h"

namespace tarvik::api {

// GET "/api/asset-types": the server's provider definitions, in server order. 200 reads the body as
// one array of definitions (a decoding error is thrown unchanged); any other status is
// invalidResponse without reading the body.
QCoro::Task<std::vector<model::ProviderDefinition>> fetchAssetTypes(APIService& api);

// The asset type registry's source, backed by the API client.
class APIAssetTypeSource final : public model::AssetTypeSource {
  public:
    explicit APIAssetTypeSource(APIService& api)
        : m_api(api) {}
    QCoro::Task<std::vector<model::ProviderDefinition>> fetchAssetTypes() override;

  private:
    APIService& m_api;
};

} // namespace tarvik::api
