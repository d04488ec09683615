#pragma once

#include "JobMap.h"
#include "SharedValue.h"

#include "model/assets/Asset.h"
#include "model/assets/SceneLayer.h"
#include "model/workspace/Job.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {

// The job counts the server reported with the last scene load; a count it left out is 0.
struct JobCounts {
    qint64 open = 0;
    qint64 done = 0;
    qint64 archived = 0;
    qint64 blocked = 0;
    qint64 activity = 0;
    qint64 privateHidden = 0;

    friend bool operator==(const JobCounts&, const JobCounts&) = default;
};

// What the store holds for one world or scene. The maps are keyed by the record's id and carry no
// order; readers sort for display. Copies are cheap (the maps share their contents until changed).
// A cell as the store holds it: shared between the copies of a state until one of them changes it.
using Cell = SharedValue<model::Asset>;
using CellMap = QHash<QString, Cell>;

struct SceneState {
    model::TKScene scene;
    CellMap assets;
    QHash<QString, model::SceneMember> members; // joined members; pending invitations are held apart
    JobMap jobs;
    std::optional<JobCounts> jobCounts;
    std::vector<QString> assetGroupOrder;
    std::vector<model::SceneLayerInfo> layers;
    std::vector<model::SceneLayerDestination> layerDestinations;
    std::optional<model::MemberRole> myRole;
    QSet<QString> jobsFullyLoaded; // job-list filters whose last page has been loaded

    // A state known only from a list: the record and nothing else.
    static SceneState listed(model::TKScene scene);

    // The name of the first field in which `next` differs from this (held) state, in a fixed
    // order: the scene record first ("scene.<field>"), then "assets", "members", the jobs
    // ("jobs.membership(+<arrived> -<gone>)" or "jobs.changed(<id, 12 characters>)"),
    // "assetGroupOrder", "layers", "layerDestinations", "myRole", "jobCounts". None when nothing that
    // is shown differs: `jobsFullyLoaded` and the scene's `createdAt` take no part.
    std::optional<QString> firstDifference(const SceneState& next) const;
};

// The first field of the scene record that differs, as firstDifference names it; none when the
// records agree on every field but `createdAt`. The value comparison of records whose own equality
// is their identity.
std::optional<QString> sceneDifference(const model::TKScene& held, const model::TKScene& next);

} // namespace tarvik::store
