#pragma once

#include "Job.h"
#include "MCPServer.h"
#include "TKScene.h"

#include "model/assets/Asset.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::model {

class SearchSnapshot;

// What the workspace records read of the data store. The store lives on the main thread; call these
// only there. None of them fails.
class WorkspaceStoreReader {
  public:
    virtual ~WorkspaceStoreReader() = default;

    // The scene of every scene state the store holds, worlds included, in the store's own
    // (unordered) iteration order.
    virtual std::vector<TKScene> sceneStateScenes() const = 0;
    // The cells of a held scene, unordered; empty when the scene is not held.
    virtual std::vector<Asset> assets(const QString& sceneId) const = 0;
    // The jobs of a held scene, newest change (`updatedAt`) first; empty when the scene is not held.
    virtual std::vector<Job> jobs(const QString& sceneId) const = 0;
    // The MCP servers the store holds; empty at first and again after the reset at sign-out.
    virtual std::vector<MCPServer> mcpServers() const = 0;
    // What the local search reads, prepared for matching under `locale`. By default read anew
    // through the lists above on every call; a store that can tell what changed since the last
    // call hands out the snapshot it made then, or one that shares its unchanged scenes.
    virtual std::shared_ptr<const SearchSnapshot> searchSnapshot(const QLocale& locale) const;
};

} // namespace tarvik::model
