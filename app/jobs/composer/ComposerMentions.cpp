// The composer's @-mentions: the suggestions for the mention being typed at the end of the text
// (from its ComposerMentionRoster), the keys of their list, and putting the chosen one in.
#include "JobComposerModel.h"

#include <QPointer>

namespace tarvik::jobs::composer {

std::vector<inputs::MentionCandidate> JobComposerModel::mentionCandidates() const {
    return m_mentionRoster->candidates(m_sceneId);
}

std::vector<inputs::MentionCandidate> JobComposerModel::mentionSuggestions() const {
    return m_mentionRoster->suggestions(m_sceneId, inputText());
}

void JobComposerModel::insertMention(const inputs::MentionCandidate& candidate) {
    if (!inputs::mentionQueryRange(inputText()))
        return;
    setInputText(inputs::applyMention(inputText(), candidate));
}

bool JobComposerModel::takeMentionKey(int delta) {
    // The text the field shows may be ahead of the composer's: the list follows the composer's.
    if (!showsMentions())
        return false;
    return m_mentions->moveHighlight(delta);
}

bool JobComposerModel::insertHighlightedMention() {
    if (m_scheduling->isEditing())
        return false;
    // The rows as they stand for the text just handed over by Return.
    syncParts();
    const auto candidate = m_mentions->highlighted();
    if (!candidate)
        return false;
    insertMention(*candidate);
    return true;
}

QCoro::Task<void> JobComposerModel::loadMentionRoster() {
    // The composer may go while the load waits (its page closed, the program quitting).
    const QPointer<JobComposerModel> self(this);
    const QString sceneId = m_sceneId;
    auto fetch = m_mentionRoster->fetchAudience(sceneId);
    auto roster = co_await std::move(fetch);
    if (!roster)
        co_return; // the suggestions go on without the audience
    if (!self || self->m_sceneId != sceneId)
        co_return;
    setMentionRoster(std::move(*roster));
}

void JobComposerModel::setMentionRoster(std::vector<model::SceneMember> roster) {
    m_mentionRoster->setAudience(std::move(roster));
    Q_EMIT changed();
}

} // namespace tarvik::jobs::composer
