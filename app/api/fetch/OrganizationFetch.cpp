/*
 * Loads one world with its scenes and members in a single request. The request is awaited first;
 * then a worker decodes the body and converts all of it, and the caller receives finished
 * application records.
 */
#include "OrganizationFetch.h"

#include "ServerConversion.h"

#include "api/URLSafety.h"
#include "api/wire/WorldRecords.h"
#include "model/async/Worker.h"

namespace tarvik::api {

QCoro::Task<OrganizationFull> fetchOrganizationFull(APIService& api, QString worldId, bool includeArchived,
                                                    APIService::Cancel cancel) {
    const auto segment = idPathSegment(worldId);
    if (!segment)
        throw APIError::invalidURL();
    QString path = QStringLiteral("/api/orgs/") + *segment + QStringLiteral("/full");
    if (includeArchived)
        path += QStringLiteral("?includeArchived=true");
    APIRequest request = api.makeRequest(api.serverURL(path));
    request.kind = ReplyKind::scene; // every world and scene of the organisation
    const HTTPReply reply = co_await api.perform(std::move(request), cancel);
    // Checked before the decode, so the body of a refusal is never read as a world.
    if (reply.status != 200)
        throw APIError::invalidResponse();
    // Decoded and converted on a worker, as a scene fetch is.
    auto decode = [body = reply.body] {
        const auto org = model::sharedJSONDecoder().decode<ServerOrganizationFull>(body);
        const model::TKDate now = model::TKDate::systemNow();
        // Filled by position: world, scenes, members, carried flags, in the order OrganizationFull
        // declares them. The flags are taken here, while the wire record still shows what was
        // sent.
        OrganizationFull full{sceneFromFullOrganization(org, now), {}, {}, carriedValues(org)};
        full.scenes.reserve(org.scenes.size());
        for (const auto& s : org.scenes)
            full.scenes.push_back(sceneFromServerSummary(s, now));
        full.members.reserve(org.members.size());
        for (const auto& m : org.members)
            full.members.push_back(memberFromServer(m, now));
        return full;
    };
    // The closure is a named variable for the reason given in fetchScene.
    OrganizationFull out = co_await model::onWorker(nullptr, std::move(decode));
    co_return out;
}

} // namespace tarvik::api
