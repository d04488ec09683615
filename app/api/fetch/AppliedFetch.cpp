#include "AppliedFetch.h"

#include "ServerConversion.h"

namespace tarvik::api {

namespace {

template <class In, class Convert> auto convertAll(const std::vector<In>& items, Convert convert) {
    std::vector<decltype(convert(items.front()))> out;
    out.reserve(items.size());
    for (const auto& item : items)
        out.push_back(convert(item));
    return out;
}

} // namespace

AppliedFetch AppliedFetch::fromPayload(const ServerFetchPayload& p, const QString& sceneId,
                                       model::TKDate now) {
    return fromPayload(ServerFetchPayload(p), sceneId, now);
}

AppliedFetch AppliedFetch::fromPayload(ServerFetchPayload&& p, const QString& sceneId, model::TKDate now) {
    AppliedFetch f;
    f.isSnapshot = p.kind == QLatin1String("snapshot");
    f.head = p.head;
    if (p.scene)
        f.scene = sceneFromServerFull(*p.scene, now);
    if (p.members)
        f.members =
            convertAll(*p.members, [now](const ServerSceneMember& m) { return memberFromServer(m, now); });
    if (p.jobs)
        f.jobs = convertAll(*p.jobs, [&sceneId, now](const ServerConversation& c) {
            return jobFromConversation(c, sceneId, now);
        });
    if (p.children)
        f.children = convertAll(
            *p.children, [now](const ServerSceneSummary& s) { return sceneFromServerSummary(s, now); });
    f.assetsChanged.reserve(p.assets.changed.size());
    for (auto& a : p.assets.changed)
        f.assetsChanged.push_back(assetFromServer(std::move(a), now));
    f.assetsRemoved = std::move(p.assets.removed);
    f.assetGroupOrder = std::move(p.assetGroupOrder).value_or(std::vector<QString>{});
    f.jobCounts = p.jobCounts;
    f.layers = std::move(p.layers).value_or(std::vector<model::SceneLayerInfo>{});
    f.layerDestinations =
        std::move(p.layerDestinations).value_or(std::vector<model::SceneLayerDestination>{});
    if (p.myRole)
        f.myRole = model::memberRole::fromRawValue(*p.myRole);
    return f;
}

} // namespace tarvik::api
