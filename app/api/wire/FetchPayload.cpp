#include "FetchPayload.h"

namespace tarvik::api {

ServerFetchPayload::AssetsBag ServerFetchPayload::AssetsBag::decode(const model::KeyedReader& r) {
    AssetsBag bag;
    bag.changed = r.at("changed").array().decodeAllOnce<ServerAsset>();
    bag.removed = r.decode<std::vector<QString>>("removed");
    return bag;
}

} // namespace tarvik::api
