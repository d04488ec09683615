#pragma once

#include "model/assets/Asset.h"
#include "model/assets/AssetViewConfig.h"
#include "model/workspace/ScheduleConfig.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

inline constexpr char16_t kScheduleType[] = u"tarvik/schedule";
inline constexpr char16_t kRunnerType[] = u"tarvik/runner";

// A cell as a section's grid holds it: one record shared by the section's list, its tile and the
// tile's handle in QML (a large scene's cells are held once there, not once each). A cell that
// changes gets a new record; none is changed in place.
using SharedAsset = std::shared_ptr<const model::Asset>;

// Which of a group's cells the grid shows and in which order. Schedules and runners are shown
// elsewhere; every other cell (one without a type too) is a grid item.
std::vector<model::Asset> scheduleAssets(const std::vector<model::Asset>& assets);
std::vector<model::Asset> runnerAssets(const std::vector<model::Asset>& assets);
std::vector<model::Asset> scheduleAssets(const std::vector<SharedAsset>& assets);
std::vector<model::Asset> runnerAssets(const std::vector<SharedAsset>& assets);

// Icons after every larger tile; then the local order while a drag holds one (ids not in it after
// the listed ones), else by sort order (cells without one last) and then by creation date. Stable.
std::vector<model::Asset> gridAssets(const std::vector<model::Asset>& assets,
                                     const std::optional<QStringList>& localOrder);
// The same order as the cells of `assets` themselves.
std::vector<const model::Asset*> gridOrderOf(const std::vector<model::Asset>& assets,
                                             const std::optional<QStringList>& localOrder);
std::vector<SharedAsset> gridOrderOf(const std::vector<SharedAsset>& assets,
                                     const std::optional<QStringList>& localOrder);
bool gridOrder(const model::Asset& a, const model::Asset& b, const std::optional<QStringList>& localOrder);
// Whether `after`, a new value of the cell `before`, keeps its place in the grid (under any local
// order): both are grid items and their sizes class, sort order and creation date agree.
bool keepsGridPlace(const model::Asset& before, const model::Asset& after);

// A few cells of a group that go, take new values or come, as the group's new list has them.
struct AssetChanges {
    QSet<QString> gone;                // the ids of the cells that leave
    std::vector<model::Asset> changed; // new values of cells that keep their places in the list
    // The cells that enter, each at its place in the new list, in the order of those places.
    std::vector<std::pair<std::size_t, model::Asset>> came;
    bool empty() const { return gone.isEmpty() && changed.empty() && came.empty(); }
};
// The list with the changes made to it.
void applyAssetChanges(std::vector<model::Asset>& assets, const AssetChanges& changes);
// The same for shared cells: those that change or come get records of their own.
void applyAssetChanges(std::vector<SharedAsset>& assets, const AssetChanges& changes);

QStringList assetIds(const std::vector<model::Asset>& assets);
QStringList assetIds(const std::vector<SharedAsset>& assets);
// True when the list is not empty and its last cell has this id.
bool isLastAsset(const QString& id, const std::vector<model::Asset>& assets);

// A cell's annotation badge: the name of the first whole-cell anchor on it, else the letter of that
// anchor's position ("A", "B", … "AA"); none without such an anchor.
std::optional<QString> annotationLabel(const model::Asset& asset,
                                       const std::vector<model::AnchorRef>& anchors);
// The labels the annotation overlay draws: the item labels, then one per whole-cell anchor (a
// later anchor on the same cell replaces an earlier one).
std::map<QString, QString> badgeLabels(const std::map<QString, QString>& annotatedItemLabels,
                                       const std::vector<model::AnchorRef>& anchors);

// The view configuration a tile's controls send: the cell's own (1 × 1 and nothing else when it
// has none) with one change.
model::AssetViewConfig withSize(const model::Asset& asset, qint64 columns, qint64 rows);
model::AssetViewConfig withHideTitle(const model::Asset& asset, bool hideTitle);
model::AssetViewConfig withInteractive(const model::Asset& asset, bool interactive);

} // namespace tarvik::scene::grid
