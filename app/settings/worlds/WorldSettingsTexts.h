#pragma once

#include "model/workspace/FeatureFlags.h"
#include "model/workspace/TKScene.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::api {
struct BillingSummary;
}

namespace tarvik::settings::worlds {

// The result line of turning every link off: the number of items moved back to Shared.
QString linksOffSummary(qint64 moved);
// The Billing row's subtitle, with or without a loaded summary.
QString billingSubtitle(const std::optional<api::BillingSummary>& billing);
// True when no world of the list (the store's worlds that are not archived) has another id than
// `worldId`; an empty list too.
bool isOnlyWorld(const std::vector<model::TKScene>& activeWorlds, const QString& worldId);
QString deleteCaption(bool onlyWorld);
// The two flags the Advanced block shows before the server's.
const std::vector<model::FeatureFlagDefinition>& builtInFlagDefinitions();
// The world's account page on the account's own server: "/account" with the world's id and the
// one-time hand-off, both in the query; none for a server address that is not http or https.
std::optional<QUrl> billingPageURL(const QString& serverURL, const QString& worldId, const QString& handoff);
// The base and the slug; none without a slug.
std::optional<QString> worldAddress(const QString& base, const QString& slug);

} // namespace tarvik::settings::worlds
