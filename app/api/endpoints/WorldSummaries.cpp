/*
 * Lists the worlds and the arrivals of one account and marks an arrival seen; nothing is kept
 * between calls. A world list goes from body to wire rows to listings, each row through
 * worldListingFromRow, while arrivals are handed on as decoded. The caller's address and token are
 * moved into the one request each call makes.
 */
#include "WorldSummaries.h"

#include "api/URLSafety.h"
#include "api/fetch/ServerConversion.h"

namespace tarvik::api {

WorldListing worldListingFromRow(const WorldRow& row, model::TKDate now) {
    std::optional<model::MemberRole> role;
    if (row.userRole)
        role = model::memberRole::fromRawValue(*row.userRole);
    // The flags are read from the summary because the converted world no longer tells a sent value
    // from a default: a sort order of 0 may be either.
    return {sceneFromOrganizationSummary(row.summary, now), role, carriedValues(row.summary)};
}

QCoro::Task<std::vector<WorldListing>> fetchOrgSummaries(APIService& api, QString serverBaseURL,
                                                         QString token, bool skipRefresh) {
    QString path = QStringLiteral("/api/orgs/summary?includeArchived=true");
    if (!skipRefresh)
        path += QStringLiteral("&refresh=1");
    const QByteArray body = co_await api.sendWithCredentials(QByteArrayLiteral("GET"), path,
                                                             std::move(serverBaseURL), std::move(token));
    const auto rows = model::sharedJSONDecoder().decode<std::vector<WorldRow>>(body);
    // Read once, so that all rows of one answer are converted against the same time.
    const model::TKDate now = model::TKDate::systemNow();
    std::vector<WorldListing> listings;
    listings.reserve(rows.size());
    for (const auto& row : rows)
        listings.push_back(worldListingFromRow(row, now));
    co_return listings;
}

QCoro::Task<std::vector<Arrival>> fetchArrivals(APIService& api, QString serverBaseURL, QString token) {
    const QByteArray body =
        co_await api.sendWithCredentials(QByteArrayLiteral("GET"), QStringLiteral("/api/me/arrivals"),
                                         std::move(serverBaseURL), std::move(token));
    co_return model::sharedJSONDecoder().decode<ArrivalsResponse>(body).arrivals;
}

QCoro::Task<void> markArrivalSeen(APIService& api, QString id, QString serverBaseURL, QString token) {
    // The id is encoded before it joins the path: put in raw, "a/b" would add a segment and name
    // another address.
    const auto segment = idPathSegment(id);
    if (!segment)
        throw APIError::invalidURL();
    co_await api.sendWithCredentials(QByteArrayLiteral("POST"),
                                     QStringLiteral("/api/me/arrivals/") + *segment + QStringLiteral("/seen"),
                                     std::move(serverBaseURL), std::move(token), QByteArrayLiteral("{}"));
}

} // namespace tarvik::api
