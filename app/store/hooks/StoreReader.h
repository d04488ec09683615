#pragma once

#include "model/workspace/WorkspaceStoreReader.h"
#include "services/LoggingService.h"
#include "store/state/SceneState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace tarvik::model {
class SearchScene;
}

namespace tarvik::store {

class DataStore;

// The read-only view of the store that the workspace search ranks its local hits from. GUI thread.
//
// The search reads a snapshot that is kept in step with the store: a scene is prepared again only
// when its record, its cells or its jobs changed since the last snapshot (the held maps share their
// contents with the snapshot's until the store changes them), and an unchanged store hands out the
// same snapshot again. After writes that only changed held states, only the states written are
// looked at; when states came or went, every one is. The snapshot goes with the store's data at
// sign-out. The first snapshot can be made ahead, on a worker (prepareAhead).
class StoreReader final : public model::WorkspaceStoreReader {
  public:
    explicit StoreReader(DataStore& store);
    ~StoreReader() override;
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    std::vector<model::TKScene> sceneStateScenes() const override;
    std::vector<model::Asset> assets(const QString& sceneId) const override;
    // Newest change first.
    std::vector<model::Job> jobs(const QString& sceneId) const override;
    // The store holds no MCP servers yet: always empty.
    std::vector<model::MCPServer> mcpServers() const override;
    std::shared_ptr<const model::SearchSnapshot> searchSnapshot(const QLocale& locale) const override;

    // Prepares the snapshot of what the store holds now on a worker, so that the first key press
    // finds it made. The store may change meanwhile: the next key press brings the prepared
    // snapshot up to date as after any other write. A key press before it is ready prepares on the
    // spot, as without it, and the worker's snapshot is dropped; so it is after a sign-out, or when
    // the reader or the store is gone by then. Nothing is prepared when the snapshot is current.
    QCoro::Task<void> prepareAhead(QLocale locale);
    // Whether a key press under `locale` would find the snapshot current, preparing nothing.
    bool isPrepared(const QLocale& locale) const;

  private:
    // A scene as the last snapshot prepared it, with the held maps it was prepared from.
    struct Prepared {
        CellMap cells;
        JobMap jobs;
        std::shared_ptr<const model::SearchScene> scene;
        std::size_t index = 0; // the scene's place in the snapshot
    };

    struct Made {
        QHash<QString, Prepared> prepared;
        std::shared_ptr<const model::SearchSnapshot> snapshot;
    };

    // Whether the scene was prepared from the state as it is held now.
    static bool current(const Prepared& prepared, const SceneState& held);
    static std::shared_ptr<const model::SearchScene> prepare(const SceneState& held, const QLocale& locale);
    // The snapshot of `states`, with the scenes of `reuse` still current taken from it. Any thread.
    static Made make(const QHash<QString, SceneState>& states, const QLocale& locale,
                     const QHash<QString, Prepared>* reuse);
    // Brings the snapshot up to date with the states written in place since it was made; false
    // when one of them is not where the snapshot has it (every state is read again then).
    bool update(const std::vector<QString>& written, const QLocale& locale) const;
    void rebuild(const QLocale& locale, bool sameLocale) const;
    void forget() const;

    QPointer<DataStore> m_store;
    QMetaObject::Connection m_cleared;
    mutable QHash<QString, Prepared> m_prepared;
    mutable std::shared_ptr<const model::SearchSnapshot> m_snapshot;
    mutable std::uint64_t m_generation = 0;
    // Raised whenever the snapshot is made, changed or dropped here: a snapshot prepared ahead is
    // taken only while it still stands where the worker started.
    mutable std::uint64_t m_changes = 0;
    // Gone with the reader: a worker's result that comes back later finds it expired.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

// Whether warn, info and debug log entries are queued for upload: the "debugLogging" flag of the
// current world, or, with none selected, of any held world.
class StoreLogFlags final : public services::LogFlagProvider {
  public:
    explicit StoreLogFlags(DataStore& store);

    bool debugLoggingEnabled() const override;

  private:
    QPointer<DataStore> m_store;
};

} // namespace tarvik::store
