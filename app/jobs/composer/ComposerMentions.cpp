#include "ComposerMentions.h"

#include <QPointer>

namespace tarvik::jobs::composer {

ComposerMentions::ComposerMentions(store::DataStore& store, api::APIService& api, Host& host)
    : m_host(host)
    , m_roster(store, api)
    , m_list(std::make_unique<inputs::MentionSuggestionsModel>()) {
    connect(m_list.get(), &inputs::MentionSuggestionsModel::picked, this,
            [this](const inputs::MentionCandidate& candidate) {
                insert(candidate);
                m_host.requestFocus(true);
            });
}

ComposerMentions::~ComposerMentions() = default;

void ComposerMentions::setRoster(std::vector<model::SceneMember> roster) {
    m_roster.setAudience(std::move(roster));
    Q_EMIT rosterChanged();
}

std::vector<inputs::MentionCandidate> ComposerMentions::candidates() const {
    return m_roster.candidates(m_host.mentionSceneId());
}

std::vector<inputs::MentionCandidate> ComposerMentions::suggestions() const {
    return m_roster.suggestions(m_host.mentionSceneId(), m_host.draftText());
}

void ComposerMentions::insert(const inputs::MentionCandidate& candidate) {
    const QString text = m_host.draftText();
    if (!inputs::mentionQueryRange(text))
        return;
    m_host.setDraftText(inputs::applyMention(text, candidate));
}

void ComposerMentions::sync() {
    m_list->setRows(suggestions());
    if (shows() != m_shows) {
        m_shows = shows();
        Q_EMIT showsChanged();
    }
}

bool ComposerMentions::takeKey(int delta) {
    // The text the field shows may be ahead of the composer's: the list follows the composer's.
    if (!shows())
        return false;
    return m_list->moveHighlight(delta);
}

bool ComposerMentions::insertHighlighted() {
    if (m_host.holdsMentions())
        return false;
    // The rows as they stand for the text just handed over by Return.
    sync();
    const auto candidate = m_list->highlighted();
    if (!candidate)
        return false;
    insert(*candidate);
    return true;
}

QCoro::Task<void> ComposerMentions::loadRoster() {
    // The composer may go while the load waits (its page closed, the program quitting).
    const QPointer<ComposerMentions> self(this);
    const QString sceneId = m_host.mentionSceneId();
    auto fetch = m_roster.fetchAudience(sceneId);
    auto roster = co_await std::move(fetch);
    if (!roster)
        co_return; // the suggestions go on without the audience
    if (!self || self->m_host.mentionSceneId() != sceneId)
        co_return;
    setRoster(std::move(*roster));
}

} // namespace tarvik::jobs::composer
