#pragma once

#include "WorkspaceSearchResult.h"
#include "WorkspaceStoreReader.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace tarvik::model {

// The hits for a query among what the store already holds: at most `limit` scenes, then at most
// `limit` cells, then at most `limit` jobs, each kind ranked by title. Matching is case-insensitive
// under `locale`. A query that is blank after trimming gives nothing and reads nothing.
std::vector<WorkspaceSearchResult> localSearch(const QString& query, const WorkspaceStoreReader& store,
                                               qint64 limit, const QLocale& locale = QLocale());

} // namespace tarvik::model
