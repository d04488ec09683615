/*
 * Turns a scene fetch payload into application records by two roads that differ in how the cells
 * arrive. fromPayload converts cells from a list already decoded, decode converts them while the
 * body is being read. Both end in takeRest for the other values, and both convert a whole answer
 * against one `now`.
 */
#include "AppliedFetch.h"

#include "ServerConversion.h"

namespace tarvik::api {

namespace {

// An empty list gives an empty list, so "sent empty" stays distinct from "not sent". The
// items.front() in decltype is never run, so it needs no first item.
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
    // The explicit copy selects the overload that takes its payload; passing `p` itself would call
    // this function again without end.
    return fromPayload(ServerFetchPayload(p), sceneId, now);
}

AppliedFetch AppliedFetch::fromPayload(ServerFetchPayload&& p, const QString& sceneId, model::TKDate now) {
    AppliedFetch f;
    f.assetsChanged.reserve(p.assets.changed.size());
    for (auto& a : p.assets.changed)
        f.assetsChanged.push_back(assetFromServer(std::move(a), now));
    f.takeRest(std::move(p), sceneId, now);
    return f;
}

AppliedFetch AppliedFetch::decode(const QByteArray& body, const QString& sceneId, model::TKDate now) {
    AppliedFetch f;
    const auto expect = [&](std::size_t cells) { f.assetsChanged.reserve(cells); };
    const auto take = [&](ServerAsset&& a) { f.assetsChanged.push_back(assetFromServer(std::move(a), now)); };
    // Must stand before the decode and live through it: the cells reach `f` through this object,
    // though the decode call does not name it.
    ServerFetchPayload::CellTaker taker(expect, take);
    f.takeRest(model::sharedJSONDecoder().decode<ServerFetchPayload>(body), sceneId, now);
    return f;
}

void AppliedFetch::takeRest(ServerFetchPayload&& p, const QString& sceneId, model::TKDate now) {
    isSnapshot = p.kind == QLatin1String("snapshot");
    head = p.head;
    if (p.scene)
        scene = sceneFromServerFull(*p.scene, now);
    if (p.members)
        members =
            convertAll(*p.members, [now](const ServerSceneMember& m) { return memberFromServer(m, now); });
    if (p.jobs)
        jobs = convertAll(*p.jobs, [&sceneId, now](const ServerConversation& c) {
            return jobFromConversation(c, sceneId, now);
        });
    if (p.children)
        children = convertAll(*p.children,
                              [now](const ServerSceneSummary& s) { return sceneFromServerSummary(s, now); });
    assetsRemoved = std::move(p.assets.removed);
    // Here, as for the layers and their destinations, a list left out and an empty one both end as
    // empty.
    assetGroupOrder = std::move(p.assetGroupOrder).value_or(std::vector<QString>{});
    jobCounts = p.jobCounts;
    layers = std::move(p.layers).value_or(std::vector<model::SceneLayerInfo>{});
    layerDestinations = std::move(p.layerDestinations).value_or(std::vector<model::SceneLayerDestination>{});
    if (p.myRole)
        myRole = model::memberRole::fromRawValue(*p.myRole);
}

} // namespace tarvik::api
