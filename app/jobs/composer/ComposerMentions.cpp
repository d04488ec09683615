// The composer's @-mentions: who can be mentioned in the scene, the suggestions for the mention
// being typed at the end of the text, and putting the chosen one in.
#include "JobComposerModel.h"

#include "api/endpoints/Membership.h"
#include "store/DataStore.h"

#include <QPointer>

#include <exception>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::size_t suggestionLimit = 6;

} // namespace

std::vector<inputs::MentionCandidate> JobComposerModel::mentionCandidates() const {
    std::vector<inputs::MentionCandidate> out;
    out.push_back({u"Tarvik"_s, u"Tarvik"_s, std::nullopt, true});
    QSet<QString> seen;
    const auto add = [&](const model::SceneMember& member) {
        // Invited but not joined, or no GitHub name to mention them by.
        if (!member.joinedAt || !member.githubUsername || member.githubUsername->isEmpty())
            return;
        if (seen.contains(member.userId))
            return;
        seen.insert(member.userId);
        out.push_back({*member.githubUsername, member.name, member.avatarUrl, false});
    };
    for (const auto& member : m_mentionRoster)
        add(member);
    for (const auto& member : m_services.store.members(m_sceneId))
        add(member);
    return out;
}

std::vector<inputs::MentionCandidate> JobComposerModel::mentionSuggestions() const {
    const auto range = inputs::mentionQueryRange(inputText());
    if (!range)
        return {};
    const QString query = inputText().mid(range->location + 1, range->length - 1);
    return inputs::filterMentionCandidates(mentionCandidates(), query, suggestionLimit);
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
    if (m_editingJob)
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
    std::vector<model::SceneMember> roster;
    try {
        auto fetch = api::fetchAudienceMembers(m_services.api, sceneId);
        roster = co_await std::move(fetch);
    } catch (const std::exception&) {
        co_return; // the suggestions go on without the audience
    }
    if (!self || self->m_sceneId != sceneId)
        co_return;
    setMentionRoster(std::move(roster));
}

void JobComposerModel::setMentionRoster(std::vector<model::SceneMember> roster) {
    m_mentionRoster = std::move(roster);
    Q_EMIT changed();
}

} // namespace tarvik::jobs::composer
