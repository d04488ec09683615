#pragma once

#include "api/wire/FetchPayload.h"

#include "model/assets/Asset.h"
#include "model/assets/SceneLayer.h"
#include "model/coding/TKDate.h"
#include "model/workspace/Job.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// A scene fetch answer in application records, made once per 200 answer. `members`, `jobs` and
// `children` are none when the answer had no such list and empty when it had an empty one: a delta
// that leaves a list out says nothing about it, one that sends it empty empties it.
struct AppliedFetch {
    bool isSnapshot = false;
    std::optional<QString> head;
    std::optional<model::TKScene> scene;
    std::optional<std::vector<model::SceneMember>> members;
    std::optional<std::vector<model::Job>> jobs;
    std::optional<std::vector<model::TKScene>> children;
    std::vector<model::Asset> assetsChanged;
    std::vector<QString> assetsRemoved;
    std::vector<QString> assetGroupOrder;
    std::optional<ServerJobCounts> jobCounts;
    std::vector<model::SceneLayerInfo> layers;
    std::vector<model::SceneLayerDestination> layerDestinations;
    std::optional<model::MemberRole> myRole; // none for a text that names no role
    // The SHA-1 of the answer's body as it came; empty for an answer made in place (tests).
    QByteArray bodyDigest;

    // Converts a payload of the scene `sceneId`; the jobs take that scene id. Never fails.
    static AppliedFetch fromPayload(const ServerFetchPayload& payload, const QString& sceneId,
                                    model::TKDate now = model::TKDate::systemNow());
    // The same, taking the payload's values instead of copying them.
    static AppliedFetch fromPayload(ServerFetchPayload&& payload, const QString& sceneId,
                                    model::TKDate now = model::TKDate::systemNow());
    // Decodes a 200 answer's body and converts it as fromPayload does, each cell as soon as it is
    // read: the wire cells are never held as a list beside the records. Fails as decoding the
    // payload fails.
    static AppliedFetch decode(const QByteArray& body, const QString& sceneId,
                               model::TKDate now = model::TKDate::systemNow());

  private:
    // Everything but the cells.
    void takeRest(ServerFetchPayload&& payload, const QString& sceneId, model::TKDate now);
};

} // namespace tarvik::api
