#pragma once

// The jobs the all-jobs benchmarks hold: one in three done, one in seven archived, one in eleven
// from an assistant's session, each with a last message and (where the scene has cells) the cells
// it touched.

#include "model/workspace/Job.h"

#include <QString>

namespace tarvik::bench {

inline model::Job benchJob(int n, double updated, int sceneCells = 0) {
    using namespace Qt::Literals::StringLiterals;
    model::Job j;
    j.id = u"job-%1"_s.arg(n);
    j.sceneId = u"s1"_s;
    j.title = u"Job number %1"_s.arg(n);
    j.status = n % 3 == 0 ? model::JobStatus::done : model::JobStatus::active;
    j.isArchived = n % 7 == 0;
    if (n % 11 == 0)
        j.origin = u"mcp"_s;
    j.lastMessage = u"The last message of job %1, long enough to be a real line."_s.arg(n);
    j.userName = u"Ada Lovelace"_s;
    j.agentIcon = u"sparkles"_s;
    if (sceneCells > 0)
        j.affectedAssetIds = std::vector<QString>{u"cell-%1"_s.arg(n % sceneCells),
                                                  u"cell-%1"_s.arg((n * 7 + 3) % sceneCells)};
    j.messageCount = n % 40;
    j.createdAt = model::TKDate::fromReference(700000000.0);
    j.updatedAt = model::TKDate::fromReference(700000000.0 + updated);
    return j;
}

} // namespace tarvik::bench
