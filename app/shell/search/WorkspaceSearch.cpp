/*
 * Answers a query in two stages inside one coroutine: local hits are published first, then, after
 * a pause, the server is asked and its hits are merged with them. Each setQuery raises m_run, and
 * a run compares its own number after both of its waits, giving up once it is no longer the
 * newest. Results and the failure flag go through setters that signal only a real change.
 */
#include "shell/search/WorkspaceSearch.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/workspace/LocalSearch.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

WorkspaceSearch::WorkspaceSearch(const model::WorkspaceStoreReader& store, model::Clock& clock,
                                 ServerSearch server, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_server(std::move(server)) {}

WorkspaceSearch::~WorkspaceSearch() = default;

void WorkspaceSearch::setQuery(const QString& query, const std::optional<QString>& worldId,
                               const std::optional<QString>& sceneId) {
    const quint64 run = ++m_run;
    model::launch(this, search(query, worldId, sceneId, run), u"workspace search"_s);
}

QCoro::Task<void> WorkspaceSearch::search(QString query, std::optional<QString> worldId,
                                          std::optional<QString> sceneId, quint64 run) {
    const QString text = query.trimmed();
    // Blank text still counts as a run, so an older search that is waiting finds itself superseded
    // and cannot refill the cleared list.
    if (text.isEmpty()) {
        setResults({});
        setServerFailed(false);
        co_return;
    }
    // Stored before setResults, so that a handler of resultsChanged reads the world and scene of
    // this run.
    m_rankingWorldId = std::move(worldId);
    m_rankingSceneId = std::move(sceneId);
    std::vector<model::WorkspaceSearchResult> local = model::localSearch(text, m_store, localLimit);
    setResults(local);
    setServerFailed(false);

    QPointer<WorkspaceSearch> self(this);
    auto waiting = m_clock.sleep(pause);
    co_await std::move(waiting);
    if (!self || run != m_run) {
        co_return; // superseded while pausing: nothing is sent
    }
    // Counts only the runs that outlast the pause: three quick queries raise m_run by three but
    // this by one.
    const qint64 token = ++m_queryToken;
    std::vector<model::WorkspaceSearchResult> server;
    // Kept rather than handled in the catch, so that a superseded run's failure is neither flagged
    // nor logged.
    std::exception_ptr failure;
    try {
        auto request = m_server(text);
        server = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // A superseded run ends quietly whatever its request gave; only the newest request counts.
    if (!self || run != m_run || token != m_queryToken) {
        co_return;
    }
    if (failure) {
        setServerFailed(true);
        model::logError(u"Workspace search backfill failed: "_s + api::describeError(failure), std::nullopt,
                        u"WorkspaceSearchResults"_s);
        co_return;
    }
    setResults(model::mergeServerResults(server, local));
}

void WorkspaceSearch::setResults(std::vector<model::WorkspaceSearchResult> results) {
    // Hit by hit, every field: the same hits written again notify nobody.
    const bool same = std::equal(results.begin(), results.end(), m_results.begin(), m_results.end(),
                                 [](const auto& a, const auto& b) { return a.sameValue(b); });
    if (same) {
        return;
    }
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void WorkspaceSearch::setServerFailed(bool failed) {
    if (m_serverFailed == failed) {
        return;
    }
    m_serverFailed = failed;
    Q_EMIT serverFailedChanged();
}

} // namespace tarvik::shell
