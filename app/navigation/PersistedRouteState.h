#pragma once

#include "model/coding/Record.h"
#include "model/coding/TKDate.h"

#include <QString>

#include <optional>

namespace tarvik::navigation {

// The last place the user navigated to, saved across launches as one JSON object in the
// application's settings, with the user and account it was saved under.
struct PersistedRouteState {
    std::optional<QString> userId;
    QString organizationId;
    std::optional<QString> sceneId;
    std::optional<QString> jobId;
    model::TKDate timestamp;
    std::optional<QString> accountId;
    std::optional<QString> serverURL; // read only as a fallback; nothing here writes it

    TK_RECORD(PersistedRouteState, TK_FIELD(userId, optional), TK_FIELD(organizationId, required),
              TK_FIELD(sceneId, optional), TK_FIELD(jobId, optional), TK_FIELD(timestamp, required),
              TK_FIELD(accountId, optional), TK_FIELD(serverURL, optional))
};

} // namespace tarvik::navigation
