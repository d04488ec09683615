#pragma once

#include "model/workspace/WorkspaceStoreReader.h"
#include "services/LoggingService.h"

#include <QPointer>

namespace tarvik::store {

class DataStore;

// The read-only view of the store that the workspace search ranks its local hits from. GUI thread.
class StoreReader final : public model::WorkspaceStoreReader {
  public:
    explicit StoreReader(DataStore& store)
        : m_store(&store) {}

    std::vector<model::TKScene> sceneStateScenes() const override;
    std::vector<model::Asset> assets(const QString& sceneId) const override;
    // Newest change first.
    std::vector<model::Job> jobs(const QString& sceneId) const override;
    // The store holds no MCP servers yet: always empty.
    std::vector<model::MCPServer> mcpServers() const override;

  private:
    QPointer<DataStore> m_store;
};

// Whether warn, info and debug log entries are queued for upload: the "debugLogging" flag of the
// current world, or, with none selected, of any held world.
class StoreLogFlags final : public services::LogFlagProvider {
  public:
    explicit StoreLogFlags(DataStore& store)
        : m_store(&store) {}

    bool debugLoggingEnabled() const override;

  private:
    QPointer<DataStore> m_store;
};

} // namespace tarvik::store
