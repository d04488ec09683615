#include "OrganizationFetch.h"

#include "ServerConversion.h"

#include "api/URLSafety.h"
#include "api/wire/WorldRecords.h"

namespace tarvik::api {

QCoro::Task<OrganizationFull> fetchOrganizationFull(APIService& api, QString worldId, bool includeArchived,
                                                    APIService::Cancel cancel) {
    const auto segment = idPathSegment(worldId);
    if (!segment)
        throw APIError::invalidURL();
    QString path = QStringLiteral("/api/orgs/") + *segment + QStringLiteral("/full");
    if (includeArchived)
        path += QStringLiteral("?includeArchived=true");
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(path)), cancel);
    if (reply.status != 200)
        throw APIError::invalidResponse();
    const auto org = model::sharedJSONDecoder().decode<ServerOrganizationFull>(reply.body);
    const model::TKDate now = model::TKDate::systemNow();
    OrganizationFull out{sceneFromFullOrganization(org, now), {}, {}};
    out.scenes.reserve(org.scenes.size());
    for (const auto& s : org.scenes)
        out.scenes.push_back(sceneFromServerSummary(s, now));
    out.members.reserve(org.members.size());
    for (const auto& m : org.members)
        out.members.push_back(memberFromServer(m, now));
    co_return out;
}

} // namespace tarvik::api
