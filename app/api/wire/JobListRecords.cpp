/*
 * Reads the cell list and the job page of a scene by hand, key by key.
 */
#include "JobListRecords.h"

namespace tarvik::api {

ServerAssetsResponse ServerAssetsResponse::decode(const model::KeyedReader& r) {
    // An absent group order stays distinct from an empty one.
    return {decodeCells(r.at("assets").array()), r.optional<std::vector<QString>>("assetGroupOrder")};
}

FetchJobsResponse FetchJobsResponse::decode(const model::KeyedReader& r) {
    FetchJobsResponse page;
    page.jobs = r.decode<std::vector<ServerConversation>>("jobs");
    page.hasMore = r.decode<bool>("hasMore");
    page.offset = r.decode<qint64>("offset");
    page.limit = r.decode<qint64>("limit");
    return page;
}

} // namespace tarvik::api
