#pragma once

#include "model/workspace/WorkspaceSearchResult.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
class WorkspaceStoreReader;
} // namespace tarvik::model

namespace tarvik::shell {

// The search behind a search field: hits from what the store holds at once, and 180 ms later the
// server's hits for the same text merged behind them. Remembers the world and scene the search
// was run from, so the results can be grouped by nearness. Main thread.
//
// A new query (setQuery) supersedes the running search: a search superseded during its pause
// sends nothing, and the answer of a superseded request, or of any request but the newest, is
// dropped.
class WorkspaceSearch final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its screen's view model")
    Q_PROPERTY(bool serverFailed READ serverFailed NOTIFY serverFailedChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)

  public:
    // The server's search for a trimmed query (no world: every world is searched).
    using ServerSearch = std::function<QCoro::Task<std::vector<model::WorkspaceSearchResult>>(QString)>;

    static constexpr qint64 localLimit = 5; // per kind
    static constexpr std::chrono::milliseconds pause{180};

    WorkspaceSearch(const model::WorkspaceStoreReader& store, model::Clock& clock, ServerSearch server,
                    QObject* parent = nullptr);
    ~WorkspaceSearch() override;

    const std::vector<model::WorkspaceSearchResult>& results() const { return m_results; }
    int resultCount() const { return static_cast<int>(m_results.size()); }
    bool serverFailed() const { return m_serverFailed; }
    const std::optional<QString>& rankingWorldId() const { return m_rankingWorldId; }
    const std::optional<QString>& rankingSceneId() const { return m_rankingSceneId; }
    qint64 queryToken() const { return m_queryToken; }

    // Starts a search for the text as typed, superseding the one running.
    void setQuery(const QString& query, const std::optional<QString>& worldId,
                  const std::optional<QString>& sceneId);
    // Supersedes the running search without starting another (the field went away).
    void cancel() { ++m_run; }

  Q_SIGNALS:
    void resultsChanged();
    void serverFailedChanged();

  private:
    QCoro::Task<void> search(QString query, std::optional<QString> worldId, std::optional<QString> sceneId,
                             quint64 run);
    void setResults(std::vector<model::WorkspaceSearchResult> results);
    void setServerFailed(bool failed);

    const model::WorkspaceStoreReader& m_store;
    model::Clock& m_clock;
    ServerSearch m_server;
    std::vector<model::WorkspaceSearchResult> m_results;
    bool m_serverFailed = false;
    std::optional<QString> m_rankingWorldId;
    std::optional<QString> m_rankingSceneId;
    qint64 m_queryToken = 0;
    quint64 m_run = 0; // which setQuery is the newest
};

} // namespace tarvik::shell
