#pragma once

#include "model/workspace/WorkspaceStoreReader.h"
#include "services/LoggingService.h"
#include "store/state/SceneState.h"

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
// sign-out.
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

  private:
    // A scene as the last snapshot prepared it, with the held maps it was prepared from.
    struct Prepared {
        CellMap cells;
        QHash<QString, model::Job> jobs;
        std::shared_ptr<const model::SearchScene> scene;
        std::size_t index = 0; // the scene's place in the snapshot
    };

    // Whether the scene was prepared from the state as it is held now.
    static bool current(const Prepared& prepared, const SceneState& held);
    std::shared_ptr<const model::SearchScene> prepare(const SceneState& held, const QLocale& locale) const;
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
