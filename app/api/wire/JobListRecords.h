#pragma once

#include "api/wire/ConversationRecords.h"
#include "api/wire/ServerAsset.h"
#include "model/coding/Coding.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// Both replies hold server records that have no equality of their own (ServerAsset,
// ServerConversation), so a field list, which derives equality and hash too, cannot describe them:
// their reading is written out.

// The cells of one scene as a list, with the order of their groups. Read only.
struct ServerAssetsResponse {
    std::vector<ServerAsset> assets;
    std::optional<std::vector<QString>> assetGroupOrder;

    static ServerAssetsResponse decode(const model::KeyedReader& r);
};

// One page of a scene's jobs. `offset` and `limit` must be present although nobody reads them.
struct FetchJobsResponse {
    std::vector<ServerConversation> jobs;
    bool hasMore = false;
    qint64 offset = 0;
    qint64 limit = 0;

    static FetchJobsResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::api
