#pragma once

#include "model/coding/Record.h"

#include "SceneRecords.h"

#include "model/assets/SceneLayer.h"
#include "model/coding/Coding.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The body of a 200 scene fetch. A snapshot and a delta have the same shape; only "kind" tells them
// apart. "v", "kind" and "assets" (with both its lists) are required; a list that is absent and a
// list that is empty are different answers and are kept apart.
struct ServerFetchPayload {
    struct AssetsBag {
        std::vector<ServerAsset> changed; // in a snapshot, every cell
        std::vector<QString> removed;

        // Both lists are required. The cells, most of a snapshot's bytes, are read once as they come
        // (ArrayReader::decodeAllOnce), and handed to the CellTaker of the thread when it has one.
        static AssetsBag decode(const model::KeyedReader& r);
    };

    // While one lives, the payloads decoded on its thread hand each of their cells to it as it is read
    // and keep none in `assets.changed`: for a conversion that makes its records cell by cell, so that
    // the list of wire cells and the records made of them are never held together. `expect` hears the
    // number of cells first (some may then be left out). A decode inside the taking sees no taker.
    class CellTaker {
      public:
        CellTaker(model::FunctionRef<void(std::size_t)> expect, model::FunctionRef<void(ServerAsset&&)> take);
        ~CellTaker();
        CellTaker(const CellTaker&) = delete;
        CellTaker& operator=(const CellTaker&) = delete;

      private:
        friend struct AssetsBag;
        model::FunctionRef<void(std::size_t)> m_expect;
        model::FunctionRef<void(ServerAsset&&)> m_take;
        CellTaker* m_before;
    };

    qint64 v = 0;
    QString kind;
    std::optional<QString> head;
    std::optional<QString> since;
    AssetsBag assets;
    std::optional<ServerSceneFull> scene;
    std::optional<std::vector<ServerSceneMember>> members;
    std::optional<std::vector<ServerConversation>> jobs;
    std::optional<std::vector<ServerSceneSummary>> children;
    std::optional<std::vector<QString>> assetGroupOrder;
    std::optional<ServerJobCounts> jobCounts;
    std::optional<std::vector<model::SceneLayerInfo>> layers;
    std::optional<std::vector<model::SceneLayerDestination>> layerDestinations;
    std::optional<QString> myRole;

    TK_RECORD(ServerFetchPayload, TK_FIELD(v, required), TK_FIELD(kind, required), TK_FIELD(head, optional),
              TK_FIELD(since, optional), TK_FIELD(assets, required), TK_FIELD(scene, optional),
              TK_FIELD(members, optional), TK_FIELD(jobs, optional), TK_FIELD(children, optional),
              TK_FIELD(assetGroupOrder, optional), TK_FIELD(jobCounts, optional), TK_FIELD(layers, optional),
              TK_FIELD(layerDestinations, optional), TK_FIELD(myRole, optional))
};

} // namespace tarvik::api
