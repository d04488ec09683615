#pragma once

#include "api/APIService.h"
#include "api/wire/ProviderRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The provider calls an item page makes itself: the browse of one type's items and the item
// operations of the provider's CRUD address. Ids go into the path as encoded segments and into the
// query as encoded values.
namespace tarvik::providers {

// What one browse asks for. It also names the selection an answer belongs to.
struct BrowseQuery {
    QString providerId;
    QString worldId;
    QString typeId;
    std::optional<QString> sceneId;
    std::optional<QString> accountId;
    std::optional<QString> parentId;
    std::optional<std::vector<QString>> parentIds;

    bool operator==(const BrowseQuery&) const = default;
};

// "/api/providers/<provider>/browse?orgId=&type=&sceneId=&accountId=&parentId=&parentIds=a,b".
QString browsePath(const BrowseQuery& query);

// GET of the browse. A 200 must decode (its DecodingError passes on); any other status is
// serverError with the answer's "error" when the answer is a whole browse answer, else
// invalidResponse. Transfer failures pass on.
QCoro::Task<api::BrowseResponse> fetchBrowse(api::APIService& api, BrowseQuery query,
                                             api::APIService::Cancel cancel = std::nullopt);
// The same, with no failure: nothing for any status but 200, a body that does not decode or a
// transfer that failed.
QCoro::Task<std::optional<api::BrowseResponse>> tryFetchBrowse(api::APIService& api, BrowseQuery query);

// POST "/api/providers/<provider>/crud" with a JSON body. Only a 200 whose answer does not report
// "success": false succeeds; a refusal is serverError with the answer's "error", else "Provider CRUD
// failed (status N)".
QCoro::Task<api::ProviderCRUDResponse> sendProviderCRUD(api::APIService& api, QString providerId,
                                                        QByteArray body);

// The body of a delete and of a create.
struct CRUDDelete {
    QString worldId;
    QString typeId;
    QString itemId;
    std::optional<QString> accountId;
    std::optional<QString> parentId;
};
QByteArray deleteBody(const CRUDDelete& request);
struct CRUDCreate {
    QString worldId;
    QString sceneId;
    QString typeId;
    std::optional<QString> accountId;
    std::optional<QString> parentId;
    std::map<QString, QString> fields;
};
QByteArray createBody(const CRUDCreate& request);

} // namespace tarvik::providers
