/*
 * Builds the list of people a mention can name and narrows it to the text being typed. The list is
 * put together anew on each call from the audience held here and the store's members, so changes
 * in either show up at the next call. Fetching the audience does not store it; the caller hands it
 * back through setAudience().
 */
#include "ComposerMentionRoster.h"

#include "api/endpoints/Membership.h"
#include "store/DataStore.h"

#include <QSet>

#include <exception>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::size_t suggestionLimit = 6;

} // namespace

ComposerMentionRoster::ComposerMentionRoster(store::DataStore& store, api::APIService& api)
    : m_store(store)
    , m_api(api) {}

std::vector<inputs::MentionCandidate> ComposerMentionRoster::candidates(const QString& sceneId) const {
    std::vector<inputs::MentionCandidate> out;
    out.push_back({u"Tarvik"_s, u"Tarvik"_s, std::nullopt, true});
    QSet<QString> seen;
    const auto add = [&](const model::SceneMember& member) {
        // Invited but not joined, or no GitHub name to mention them by.
        if (!member.joinedAt || !member.githubUsername || member.githubUsername->isEmpty())
            return;
        // Only members that passed the check above are marked as seen, so someone without a GitHub
        // name in the audience can still be added from the store's entry.
        if (seen.contains(member.userId))
            return;
        seen.insert(member.userId);
        out.push_back({*member.githubUsername, member.name, member.avatarUrl, false});
    };
    // The audience goes first, so for a person in both lists its name and avatar are used.
    for (const auto& member : m_audience)
        add(member);
    for (const auto& member : m_store.members(sceneId))
        add(member);
    return out;
}

std::vector<inputs::MentionCandidate> ComposerMentionRoster::suggestions(const QString& sceneId,
                                                                         const QString& text) const {
    const auto range = inputs::mentionQueryRange(text);
    if (!range)
        return {};
    // Drops the first character of the range, the mention sign: for "hi @an", a range at 3 of
    // length 3 gives mid(4, 2), which is "an".
    const QString query = text.mid(range->location + 1, range->length - 1);
    return inputs::filterMentionCandidates(candidates(sceneId), query, suggestionLimit);
}

QCoro::Task<std::optional<std::vector<model::SceneMember>>>
ComposerMentionRoster::fetchAudience(QString sceneId) const {
    try {
        auto fetch = api::fetchAudienceMembers(m_api, sceneId);
        co_return co_await std::move(fetch);
    } catch (const std::exception&) {
        // Kept apart from an empty audience, which is a valid result and would replace the old
        // one.
        co_return std::nullopt;
    }
}

} // namespace tarvik::jobs::composer
