/*
 * Fetches the provider definitions over the standard road and offers the same call through the
 * registry's source interface.
 */
#include "AssetTypesEndpoint.h"

#include "model/coding/Coding.h"

namespace tarvik::api {

QCoro::Task<std::vector<model::ProviderDefinition>> fetchAssetTypes(APIService& api) {
    APIRequest request = api.makeRequest(api.serverURL(QStringLiteral("/api/asset-types")));
    const HTTPReply reply = co_await api.perform(std::move(request));
    // Stricter than a 2xx test: a 204 also throws, so only a 200 body reaches the decoder.
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return model::sharedJSONDecoder().decode<std::vector<model::ProviderDefinition>>(reply.body);
}

QCoro::Task<std::vector<model::ProviderDefinition>> APIAssetTypeSource::fetchAssetTypes() {
    // The qualification is needed: unqualified, the name would find this method, which takes no
    // argument.
    auto definitions = co_await api::fetchAssetTypes(m_api);
    co_return definitions;
}

} // namespace tarvik::api
