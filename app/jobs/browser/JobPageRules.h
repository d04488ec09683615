#pragma once

#include "model/assets/Agent.h"
#include "model/assets/SceneLayer.h"
#include "model/coding/TKDate.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/Job.h"
#include "model/workspace/TKScene.h"
#include "services/jobs/JobRecords.h"

#include <QLocale>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

// The job page's rules that need no page: the records it builds, its texts and its lists.
namespace tarvik::jobs::browser {

// The id of a job the chat page is about to create (exact, case-sensitive).
inline const QString newJobId = QStringLiteral("new");
inline bool isNewJob(const QString& jobId) {
    return jobId == newJobId;
}

// The agent shown until the real one is known: id and handle "loading", never sent.
model::Agent placeholderAgent();
inline bool isPlaceholderAgent(const model::Agent& agent) {
    return agent.id == QLatin1String("loading");
}

// The scene of an id the store does not hold: that id in the current world (empty parent without
// one), icon "cube", every other field empty or as a new scene has it.
model::TKScene placeholderScene(const QString& sceneId, const std::optional<model::TKScene>& currentWorld,
                                model::TKDate now);
// The world of a scene: the held scene of its world id, when that scene has no parent.
std::optional<model::TKScene> worldOf(const model::TKScene& scene, const store::DataStore& store);

// The job record a server answer makes (its listed fields only).
model::Job jobFromResponse(const services::JobResponse& response, const model::Conversation& conversation,
                           const QString& jobId, const QString& sceneId, model::TKDate now);
// The job record a cached conversation makes.
model::Job jobFromConversation(const model::Conversation& conversation, const QString& jobId,
                               const QString& sceneId);
// The record put into the store when the chat page reports a job it created.
model::Job adoptedPlaceholderJob(const QString& jobId, const QString& sceneId, const model::Agent& agent,
                                 model::TKDate now);

// "12,345 · $0.50": the total tokens grouped in `locale`, then the cost with two decimals from one
// cent on and four below.
QString usageLine(const model::TokenUsage& usage, const QLocale& locale = QLocale());
// The layer destinations offered for a job: personal and shared ones; "mine" only for a job in no
// layer, and every other one only for a job in a layer. The store's order.
std::vector<model::SceneLayerDestination>
moveDestinations(const std::vector<model::SceneLayerDestination>& all, const model::Job& job);
// The conversation as "**You:**" / "**Assistant:**" blocks joined by "---" rules.
QString conversationMarkdown(const model::Conversation& conversation);
// The web application's page of a job, signed in by a one-time token; none when the server
// address is not http or https. Ids are path segments and the token a query value, all encoded.
std::optional<QUrl> browserHandoffURL(const QString& serverURL, const QString& sceneId, const QString& jobId,
                                      const QString& token);

// The scenes a job can move to: the unarchived scenes of its world other than its own, by name in
// Unicode scalar order (stable). Empty for a job whose scene is not held or lies directly in a world.
std::vector<model::TKScene> moveCandidates(const store::DataStore& store, const model::Job& job);
// Text order by Unicode scalar values (not UTF-16 units).
bool scalarLess(const QString& a, const QString& b);

} // namespace tarvik::jobs::browser
