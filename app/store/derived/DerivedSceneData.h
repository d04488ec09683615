#pragma once

#include "store/state/StoreState.h"

#include "model/assets/Asset.h"
#include "model/coding/TKDate.h"
#include "model/workspace/Job.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {

// Records the store derives from a scene's cells, and two questions about held scenes. None of
// these talks to the server, writes the disk cache or commits.
namespace derived {

inline constexpr QLatin1String kScheduleType{"tarvik/schedule"};
inline constexpr QLatin1String kWorkstationType{"macos/workstation"};

// The job a schedule cell stands for: none without an external id. Its schedule is the cell's
// own, else one read from its fields; its next run the "next_run_at" field when that is an
// internet date-time with fractional seconds.
std::optional<model::Job> jobFromScheduleAsset(const model::Asset& cell, const QString& sceneId,
                                               model::TKDate now);

// Those of "Scenes", "Jobs", "Assets" and "Accounts", in this order, that some cell names as its
// group. Other group names are never listed.
std::vector<QString> defaultAssetGroupOrder(const CellMap& cells);

// The id of the cell that shows scene `sceneId` inside its parent.
QString parentCellId(const QString& sceneId);

// Gives the cell that shows the scene inside its parent the scene's name and description. Does
// nothing for a world, a scene whose parent is not held or a parent without such a cell.
void syncParentCell(StoreState& state, const QString& sceneId);

// The cell that stands for this computer among a scene's workstation cells: the first whose
// "hostname" field is the text `hostName`; else the only workstation cell, when there is exactly one.
std::optional<QString> localWorkstationCell(const CellMap& cells, const QString& hostName);
// Whether a workstation cell's "hostname" field is the text `hostName`.
bool belongsToHost(const model::Asset& cell, const QString& hostName);

// The members of a held scene, in the map's order; empty when the scene is not held.
std::vector<model::SceneMember> members(const StoreState& state, const QString& sceneId);

// The user id under which a scene is seen: the user part of its world's account id, else the
// signed-in user's id (`currentUserId`).
std::optional<QString> userIdForScene(const StoreState& state, const model::TKScene& scene,
                                      const std::optional<QString>& currentUserId);

} // namespace derived
} // namespace tarvik::store
