/*
 * Turns what is known about a job into the records, texts and lists that are shown for it. A Job
 * can come from a server answer, from a cached conversation, or from nothing but ids when the chat
 * page has just created it; all three use the title "New Job" when there is no other. The
 * functions keep no state: the current time is passed in as `now`, and the DataStore is only read,
 * by worldOf and moveCandidates. The ordering of moveCandidates rests on scalarLess.
 */
#include "jobs/browser/JobPageRules.h"

#include "loomwork/TreeScene.h"
#include "model/conversation/TokenCount.h"
#include "store/DataStore.h"

#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

model::Agent placeholderAgent() {
    model::Agent a;
    // isPlaceholderAgent recognises the placeholder by this exact id, and adoptedPlaceholderJob
    // relies on that test, so the text must change in both places or in neither.
    a.id = u"loading"_s;
    a.agentId = u"loading"_s;
    a.icon = u"cpu"_s;
    a.color = u"888888"_s;
    return a;
}

model::TKScene placeholderScene(const QString& sceneId, const std::optional<model::TKScene>& currentWorld,
                                model::TKDate now) {
    model::TKScene s;
    s.id = sceneId;
    // Without a current world the parent is present but empty. worldOf and moveCandidates ask only
    // whether a parent is present, so such a scene does not pass for a world.
    s.parentId = currentWorld ? currentWorld->id : QString();
    s.iconName = u"cube"_s;
    s.isVisibleToOrg = true;
    s.notifyOnComplete = true;
    s.requireApproval = true;
    s.createdAt = now;
    s.updatedAt = now;
    return s;
}

std::optional<model::TKScene> worldOf(const model::TKScene& scene, const store::DataStore& store) {
    auto world = store.scene(loomwork::worldId(scene));
    // A held scene that has a parent itself is no world, so it is refused just like an id the
    // store does not hold.
    if (!world || world->parentId)
        return std::nullopt;
    return world;
}

model::Job jobFromResponse(const services::JobResponse& response, const model::Conversation& conversation,
                           const QString& jobId, const QString& sceneId, model::TKDate now) {
    model::Job job;
    job.id = jobId;
    job.sceneId = sceneId;
    const auto& data = response.job;
    // An empty title counts as a missing one.
    job.title = data.title && !data.title->isEmpty() ? *data.title : u"New Job"_s;
    // Only "completed" makes a job done; any other status, a failed run included, leaves it
    // active. The exact status stays readable in runStatus.
    job.status = data.status == u"completed"_s ? model::JobStatus::done : model::JobStatus::active;
    job.messageCount = qint64(response.messages.size());
    job.runStatus = data.status;
    job.agentId = data.agentId;
    job.createdAt = conversation.createdAt;
    // The completion time wins over the creation time. If the chosen text does not parse, `now` is
    // used: a malformed completedAt does not fall back to createdAt.
    const QString& updated = data.completedAt ? *data.completedAt : data.createdAt;
    job.updatedAt = model::parseISO8601Flexible(QStringView(updated)).value_or(now);
    return job;
}

// Sets no agentId, unlike jobFromResponse, and takes both dates from the conversation unchanged,
// so it needs no `now`.
model::Job jobFromConversation(const model::Conversation& conversation, const QString& jobId,
                               const QString& sceneId) {
    model::Job job;
    job.id = jobId;
    job.sceneId = sceneId;
    job.title = conversation.title && !conversation.title->isEmpty() ? *conversation.title : u"New Job"_s;
    job.status = conversation.runStatus == u"completed"_s ? model::JobStatus::done : model::JobStatus::active;
    job.messageCount = qint64(conversation.messages.size());
    job.runStatus = conversation.runStatus;
    job.createdAt = conversation.createdAt;
    job.updatedAt = conversation.updatedAt;
    return job;
}

model::Job adoptedPlaceholderJob(const QString& jobId, const QString& sceneId, const model::Agent& agent,
                                 model::TKDate now) {
    model::Job job;
    job.id = jobId;
    job.sceneId = sceneId;
    job.title = u"New Job"_s;
    job.status = model::JobStatus::active;
    job.messageCount = 1;
    // The "loading" id must not end up in a stored record, so the agent stays unset until a real
    // one is known.
    if (!isPlaceholderAgent(agent))
        job.agentId = agent.id;
    job.createdAt = now;
    job.updatedAt = now;
    return job;
}

QString usageLine(const model::TokenUsage& usage, const QLocale& locale) {
    const QString tokens = model::formatTokenCount(usage.totalTokens, locale);
    const double cost = usage.estimatedCost;
    // Small costs get four decimals so that they do not shrink to "$0.00": 0.0042 gives "$0.0042",
    // while 0.5 gives "$0.50". QString::number ignores the locale, so the decimal sign is a point
    // even where the token count is grouped differently.
    const QString money =
        cost >= 0.01 ? u"$"_s + QString::number(cost, 'f', 2) : u"$"_s + QString::number(cost, 'f', 4);
    return tokens + u" \u00B7 "_s + money;
}

std::vector<model::SceneLayerDestination>
moveDestinations(const std::vector<model::SceneLayerDestination>& all, const model::Job& job) {
    std::vector<model::SceneLayerDestination> kept;
    for (const auto& d : all) {
        if (d.kind != u"personal"_s && d.kind != u"shared"_s)
            continue;
        const bool mine = d.value == u"mine"_s;
        const bool noLayer = !job.layerId.has_value();
        // Keeps a destination when both flags agree. For a job without a layer, "mine" gives true
        // == true and stays, and another value gives false == true and goes; for a job in a layer
        // the two results swap.
        if (mine == noLayer)
            kept.push_back(d);
    }
    return kept;
}

QString conversationMarkdown(const model::Conversation& conversation) {
    QStringList blocks;
    for (const auto& m : conversation.messages) {
        // Every role other than user gets the assistant label.
        const QString label = m.role == model::MessageRole::user ? u"**You:**"_s : u"**Assistant:**"_s;
        blocks << label + u"\n\n"_s + m.content;
    }
    return blocks.join(u"\n\n---\n\n"_s);
}

std::optional<QUrl> browserHandoffURL(const QString& serverURL, const QString& sceneId, const QString& jobId,
                                      const QString& token) {
    QUrl base(serverURL, QUrl::StrictMode);
    // QUrl lowercases the scheme while parsing, so "HTTPS" passes this test too.
    if (!base.isValid() || (base.scheme() != u"http"_s && base.scheme() != u"https"_s) ||
        base.host().isEmpty())
        return std::nullopt;
    QString path = base.path(QUrl::FullyEncoded);
    // Trailing slashes go so that the joined path has no double one: "/app/" becomes "/app", and a
    // bare "/" becomes empty.
    while (path.endsWith(u'/'))
        path.chop(1);
    // Encoding each id by itself turns a "/" inside it into "%2F", so an id cannot add a path
    // segment: "a/b" stays one segment, "a%2Fb".
    path += u"/v2-chat/"_s + QString::fromUtf8(QUrl::toPercentEncoding(sceneId)) + u'/' +
            QString::fromUtf8(QUrl::toPercentEncoding(jobId));
    QUrl url = base;
    url.setPath(path, QUrl::StrictMode);
    QUrlQuery query;
    // QUrlQuery leaves a plain "+" as it is, and form decoding reads that as a space; encoding the
    // token first sends "%2B" instead.
    query.addQueryItem(u"handoff"_s, QString::fromUtf8(QUrl::toPercentEncoding(token)));
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool scalarLess(const QString& a, const QString& b) {
    // UTF-16 order would put U+1F600 (first unit D83D) before U+FF5E; comparing whole code points
    // puts U+FF5E first. Case counts as well: "Zoo" sorts before "apple".
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

std::vector<model::TKScene> moveCandidates(const store::DataStore& store, const model::Job& job) {
    const auto own = store.scene(job.sceneId);
    if (!own || !own->parentId)
        return {};
    std::vector<model::TKScene> scenes;
    for (auto& s : store.listedScenes(loomwork::worldId(*own))) {
        if (!s.isArchived && s.id != job.sceneId)
            scenes.push_back(std::move(s));
    }
    std::stable_sort(scenes.begin(), scenes.end(), [](const model::TKScene& a, const model::TKScene& b) {
        return scalarLess(a.name, b.name);
    });
    return scenes;
}

} // namespace tarvik::jobs::browser
