#include "FetchPayload.h"

namespace tarvik::api {

ServerFetchPayload::AssetsBag ServerFetchPayload::AssetsBag::decode(const model::KeyedReader& r) {
    AssetsBag bag;
    bag.changed = decodeCells(r.at("changed").array());
    bag.removed = r.decode<std::vector<QString>>("removed");
    return bag;
}

} // namespace tarvik::api
