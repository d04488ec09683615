#pragma once

#include "SceneState.h"

#include "api/fetch/AppliedFetch.h"
#include "model/coding/TKDate.h"

#include <QSet>
#include <QString>

#include <optional>

namespace tarvik::store {

// A fetched scene merged into what the store holds for it.
struct MergedScene {
    SceneState state;
    // Why the screens must redraw: the first difference from the held state, "root" for a world,
    // "first-load" when nothing was held; none when nothing shown differs.
    std::optional<QString> reason;
    // The cell that stands for this computer, when the scene has one.
    std::optional<QString> localWorkstationCellId;
};

// Builds the new state of a scene from a fetched answer that carries a scene record, and the held
// state (none when nothing is held). A snapshot replaces the cells, a delta changes and removes
// cells of the held ones; members and jobs come from the answer, and a delta that leaves either
// list out keeps the held one. Jobs with an optimistic change in flight (`pendingJobs`) keep their
// held status and archive flag; a job the server still calls "New Job" keeps its held title.
// Every schedule cell adds its job; one that the held state already had unchanged keeps its held
// times, so an unchanged scene stays unchanged. `scene` is the fetched record with its account.
MergedScene mergeFetchedScene(const std::optional<SceneState>& held, model::TKScene scene,
                              const api::AppliedFetch& fetched, const QSet<QString>& pendingJobs,
                              const QString& hostName, model::TKDate now);
// The same, with the answer's changed cells moved into the state instead of copied: afterwards
// `fetched.assetsChanged` keeps its length, but its cells are moved-from. The rest of `fetched` is
// left as it was.
MergedScene mergeFetchedScene(const std::optional<SceneState>& held, model::TKScene scene,
                              api::AppliedFetch&& fetched, const QSet<QString>& pendingJobs,
                              const QString& hostName, model::TKDate now);

} // namespace tarvik::store
