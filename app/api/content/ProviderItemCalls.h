#pragma once

#include "api/APIService.h"
#include "api/wire/ProviderRecords.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <optional>

// A provider's items of one type, and the item create and edit of the item form. Ids go into the
// path as one encoded segment and into the query whole, so any text reaches the server as given.
namespace tarvik::api {

// Where a provider item lives: the world, and the scene, account and parent it was opened from.
struct ProviderItemPlace {
    QString worldId;
    std::optional<QString> sceneId;
    std::optional<QString> accountId;
    std::optional<QString> parentId;
};

// GET "/api/providers/<provider>/browse?orgId=&type=[&accountId=][&parentId=]". A 200 answer is
// read with the shared decoder, its failure thrown. Any other status is serverError with the
// answer's "error" when the body reads as a listing that has one, else invalidResponse.
QCoro::Task<BrowseResponse> browseProviderType(APIService& api, QString providerId, QString worldId,
                                               QString assetType,
                                               std::optional<QString> accountId = std::nullopt,
                                               std::optional<QString> parentId = std::nullopt,
                                               APIService::Cancel cancel = std::nullopt);

// POST "/api/providers/<provider>/crud" {"orgId", "type", "operation", "sceneId"?, "itemId"?,
// "accountId"?, "parentId"?, "fields", "name"?}: an absent value leaves its key out, an empty text is
// sent. Status 200 with no "success": false is success. Otherwise serverError with the answer's
// "error" text, else "Provider CRUD failed (status N)".
QCoro::Task<void> createProviderItem(APIService& api, QString providerId, QString assetType,
                                     ProviderItemPlace place, boost::json::object fields,
                                     std::optional<QString> name);
QCoro::Task<void> editProviderItem(APIService& api, QString providerId, QString assetType,
                                   ProviderItemPlace place, QString itemId, boost::json::object fields,
                                   std::optional<QString> name);

} // namespace tarvik::api

namespace tarvik::api {

// The server's sign-in route of a provider, opened in the browser: "<server>/auth/<provider key>"
// with "orgId", "handoff" (a one-time hand-off minted for this address: the account's own token never
// goes to the browser), then "service", "audience" and "access" (ids joined with ",") when given.
// Every value is encoded whole and the key is one path segment, so no value can change the address.
// Nothing when no address results (no server, a key that cannot be a segment).
std::optional<QUrl> providerSignInURL(const APIService& api, const QString& providerKey,
                                      const QString& worldId, const QString& handoff,
                                      const std::optional<QString>& service,
                                      const std::optional<QString>& audience,
                                      const std::optional<QString>& access = std::nullopt);

} // namespace tarvik::api
