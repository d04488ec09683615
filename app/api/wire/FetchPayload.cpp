#include "FetchPayload.h"

namespace tarvik::api {

ServerFetchPayload::AssetsBag ServerFetchPayload::AssetsBag::decode(const model::KeyedReader& r) {
    AssetsBag bag;
    bag.changed = r.decode<std::vector<ServerAsset>>("changed");
    bag.removed = r.decode<std::vector<QString>>("removed");
    return bag;
}

ServerFetchPayload ServerFetchPayload::decode(const model::KeyedReader& r) {
    ServerFetchPayload p;
    p.v = r.decode<qint64>("v");
    p.kind = r.decode<QString>("kind");
    p.head = r.optional<QString>("head");
    p.since = r.optional<QString>("since");
    p.assets = r.decode<AssetsBag>("assets");
    p.scene = r.optional<ServerSceneFull>("scene");
    p.members = r.optional<std::vector<ServerSceneMember>>("members");
    p.jobs = r.optional<std::vector<ServerConversation>>("jobs");
    p.children = r.optional<std::vector<ServerSceneSummary>>("children");
    p.assetGroupOrder = r.optional<std::vector<QString>>("assetGroupOrder");
    p.jobCounts = r.optional<ServerJobCounts>("jobCounts");
    p.layers = r.optional<std::vector<model::SceneLayerInfo>>("layers");
    p.layerDestinations = r.optional<std::vector<model::SceneLayerDestination>>("layerDestinations");
    p.myRole = r.optional<QString>("myRole");
    return p;
}

} // namespace tarvik::api
