/*
 * Reads the model catalogue, a world's providers and a provider's permissions, each by building an
 * address with withQuery and awaiting getOK, which is told the type to decode. Nothing is kept
 * between calls, and failures pass through to the caller untouched.
 */
#include "ProviderCalls.h"

#include "ContentRequest.h"

namespace tarvik::api {

using namespace content;

QCoro::Task<model::ModelCatalogResponse> fetchModels(APIService& api, std::optional<QString> sceneId,
                                                     APIService::Cancel cancel) {
    // An empty scene id is folded into an absent one, because withQuery leaves out an item without
    // a value but would send an empty text as "scene=".
    if (sceneId && sceneId->isEmpty())
        sceneId.reset();
    const QString url = withQuery(QStringLiteral("/api/models"), {{"scene", sceneId}});
    auto catalog = co_await getOK<model::ModelCatalogResponse>(api, url, std::move(cancel));
    co_return catalog;
}

QCoro::Task<std::vector<Provider>> fetchProviders(APIService& api, QString worldId,
                                                  APIService::Cancel cancel) {
    const QString url = withQuery(QStringLiteral("/api/providers"), {{"orgId", worldId}});
    auto providers = co_await getOK<std::vector<Provider>>(api, url, std::move(cancel));
    co_return providers;
}

QCoro::Task<ProviderPermissionsResponse>
fetchProviderPermissions(APIService& api, QString providerId, QString worldId, APIService::Cancel cancel) {
    const QString url =
        withQuery(QStringLiteral("/api/providers/") + segment(providerId) + QStringLiteral("/permissions"),
                  {{"orgId", worldId}});
    auto permissions = co_await getOK<ProviderPermissionsResponse>(api, url, std::move(cancel));
    co_return permissions;
}

} // namespace tarvik::api
