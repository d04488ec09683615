#pragma once

#include "model/assets/Asset.h"
#include "store/state/SceneState.h"
#include "store/state/SharedValue.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::scene {

// The cells a scene page shows and what it knows of them: the list itself (shared with the disk
// copy's write while that is under way, so a change made meanwhile is made to a copy), the store's
// cells it was merged from, whether the disk copy holds it, the cells the page deleted that the
// store may still list, whether the page still loads them, and which of them are selected.
// Main thread.
class ScenePageCells {
  public:
    using List = store::SharedValue<std::vector<model::Asset>>;

    const std::vector<model::Asset>& cells() const { return *m_list; }
    const List& shared() const { return m_list; }
    // The list to change in place (edit()) and hand back through replace().
    List& list() { return m_list; }
    std::optional<model::Asset> byId(const QString& id) const;

    // A list made otherwise than from the store's cells: the next revision merges all of them, and
    // the disk copy no longer holds it.
    void replace(List cells);
    // No cells, from nowhere.
    void clear() { replace({}); }
    // A list a revision merged, not yet on disk; where it came from is set when the revision ends.
    void takeMerged(List cells) {
        m_list = std::move(cells);
        m_onDisk = false;
    }

    // The store's cells of the scene the list was merged from (shared with the store); none once
    // the list changed otherwise.
    const store::CellMap* mergedFrom() const { return m_mergedFrom ? &*m_mergedFrom : nullptr; }
    void setMergedFrom(store::CellMap from) { m_mergedFrom = std::move(from); }
    void forgetMergedFrom() { m_mergedFrom.reset(); }

    // The list is what the scene's disk copy holds (or will, once the cache's queued write is done).
    bool onDisk() const { return m_onDisk; }
    void setOnDisk() { m_onDisk = true; }

    // Cells deleted or removed by the page: kept off the page while the store still lists them.
    QSet<QString>& deletedIds() { return m_deletedIds; }
    bool hasDeleted() const { return !m_deletedIds.isEmpty(); }
    // The store's cells of the scene without those the page deleted; a deleted cell the store no
    // longer lists is free to come back.
    std::vector<model::Asset> withoutDeleted(std::vector<model::Asset> storeCells);

    // The page task is loading the scene.
    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    const QSet<QString>& selection() const { return m_selection; }
    // True when the selection changed.
    bool select(QSet<QString> ids);
    // Drops from the selection the cells the list no longer holds; true when it changed.
    bool narrowSelection();

  private:
    List m_list;
    std::optional<store::CellMap> m_mergedFrom;
    bool m_onDisk = false;
    QSet<QString> m_deletedIds;
    bool m_loading = false;
    QSet<QString> m_selection;
};

} // namespace tarvik::scene
