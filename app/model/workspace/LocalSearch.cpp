/*
 * Answers a search from a snapshot of the store, which does the matching itself.
 */
#include "LocalSearch.h"

#include "SearchSnapshot.h"

namespace tarvik::model {

std::vector<WorkspaceSearchResult> localSearch(const QString& query, const WorkspaceStoreReader& store,
                                               qint64 limit, const QLocale& locale) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Holding the shared pointer keeps the snapshot alive until the search returns.
    const std::shared_ptr<const SearchSnapshot> snapshot = store.searchSnapshot(locale);
    return snapshot->search(trimmed, limit);
}

} // namespace tarvik::model
