#pragma once

#include "ComposerMentionRoster.h"

#include "jobs/inputs/MentionSuggestions.h"
#include "model/workspace/SceneMember.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace tarvik::jobs::composer {

// The composer's @-mentions: who can be mentioned (its ComposerMentionRoster), the suggestions
// list for the mention typed at the end of the text and the keys it takes, and putting the chosen
// mention into the text. Main thread.
class ComposerMentions : public QObject {
    Q_OBJECT
  public:
    // What the mentions reach of the composer that holds them.
    class Host {
      public:
        virtual ~Host() = default;
        virtual QString mentionSceneId() const = 0;
        virtual QString draftText() const = 0;
        virtual void setDraftText(const QString& text) = 0;
        virtual void requestFocus(bool focused) = 0;
        // No suggestions show (while a scheduled job is edited).
        virtual bool holdsMentions() const = 0;
    };

    ComposerMentions(store::DataStore& store, api::APIService& api, Host& host);
    ~ComposerMentions() override;

    inputs::MentionSuggestionsModel* list() const { return m_list.get(); }
    // The suggestions list shows.
    bool shows() const { return !m_host.holdsMentions() && m_list->count() > 0; }
    const std::vector<model::SceneMember>& roster() const { return m_roster.audience(); }
    void setRoster(std::vector<model::SceneMember> roster);
    // The scene changed: its audience is fetched again.
    void clearRoster() { m_roster.clear(); }
    // The agent, then the joined members of the roster and the scene who have a GitHub name, each
    // person once.
    std::vector<inputs::MentionCandidate> candidates() const;
    // Up to six candidates for the mention typed at the end of the text; none without one.
    std::vector<inputs::MentionCandidate> suggestions() const;
    // The typed mention becomes "@<username> "; nothing without one.
    void insert(const inputs::MentionCandidate& candidate);
    // The rows follow the text.
    void sync();
    // Up/Down in the input while suggestions show: true when the key was theirs.
    bool takeKey(int delta);
    // Return in the input while suggestions show: the highlighted one goes in (true), else false.
    bool insertHighlighted();
    // The scene's audience (the people a mention can reach); a failure leaves the roster as it was.
    QCoro::Task<void> loadRoster();

  Q_SIGNALS:
    void rosterChanged();
    // After the rows followed a change.
    void showsChanged();

  private:
    Host& m_host;
    ComposerMentionRoster m_roster;
    std::unique_ptr<inputs::MentionSuggestionsModel> m_list;
    bool m_shows = false;
};

} // namespace tarvik::jobs::composer
