#pragma once

#include "jobs/inputs/MentionSuggestions.h"
#include "model/workspace/SceneMember.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::jobs::composer {

// Who can be @-mentioned in one scene: the agent, then the joined members of the scene's audience
// and of the store's scene who have a GitHub name, each person once; and the suggestions among
// them for the mention typed at the end of a text.
class ComposerMentionRoster {
  public:
    ComposerMentionRoster(store::DataStore& store, api::APIService& api);

    // The scene's audience as last fetched; empty until then.
    const std::vector<model::SceneMember>& audience() const { return m_audience; }
    void setAudience(std::vector<model::SceneMember> audience) { m_audience = std::move(audience); }
    void clear() { m_audience.clear(); }

    std::vector<inputs::MentionCandidate> candidates(const QString& sceneId) const;
    // Up to six candidates for the mention typed at the end of `text`; none without one.
    std::vector<inputs::MentionCandidate> suggestions(const QString& sceneId, const QString& text) const;

    // The audience of `sceneId` from the server; nothing when the fetch fails.
    QCoro::Task<std::optional<std::vector<model::SceneMember>>> fetchAudience(QString sceneId) const;

  private:
    store::DataStore& m_store;
    api::APIService& m_api;
    std::vector<model::SceneMember> m_audience;
};

} // namespace tarvik::jobs::composer
