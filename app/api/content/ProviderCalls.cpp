#include "ProviderCalls.h"

#include "ContentRequest.h"

namespace tarvik::api {

using namespace content;

QCoro::Task<model::ModelCatalogResponse> fetchModels(APIService& api, std::optional<QString> sceneId,
                                                     APIService::Cancel cancel) {
    if (sceneId && sceneId->isEmpty())
        sceneId.reset();
    const QUrl url = serverURL(api, QStringLiteral("/api/models"), {{QStringLiteral("scene"), sceneId}});
    auto catalog = co_await getOK<model::ModelCatalogResponse>(api, url, std::move(cancel));
    co_return catalog;
}

QCoro::Task<std::vector<Provider>> fetchProviders(APIService& api, QString worldId,
                                                  APIService::Cancel cancel) {
    const QUrl url = serverURL(api, QStringLiteral("/api/providers"), {{QStringLiteral("orgId"), worldId}});
    auto providers = co_await getOK<std::vector<Provider>>(api, url, std::move(cancel));
    co_return providers;
}

QCoro::Task<ProviderPermissionsResponse>
fetchProviderPermissions(APIService& api, QString providerId, QString worldId, APIService::Cancel cancel) {
    const QUrl url = serverURL(
        api, QStringLiteral("/api/providers/") + segment(providerId) + QStringLiteral("/permissions"),
        {{QStringLiteral("orgId"), worldId}});
    auto permissions = co_await getOK<ProviderPermissionsResponse>(api, url, std::move(cancel));
    co_return permissions;
}

} // namespace tarvik::api
