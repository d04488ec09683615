#pragma once

#include "SeedState.h"

#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace tarvik::devserver {

// The cells, layers and jobs of the scenes as the application changed them during the run. A scene starts
// from its seed and is copied here on its first change; every change moves its state hash on, so
// the next scene fetch gives the changed cells. Safe from any connection thread.
class LiveCells {
  public:
    explicit LiveCells(const SeedState& seed)
        : m_seed(seed) {}

    // The snapshot a scene the run made starts from (none for any other scene), so that its cells,
    // layers and jobs can change like a seeded scene's. Set before the server starts.
    void setMadeScenes(std::function<std::optional<SeedState::Fetch>(const QString& sceneId)> snapshot) {
        m_madeSnapshot = std::move(snapshot);
    }

    // The scene fetch with the run's changes applied; nothing for an unknown scene.
    std::optional<SeedState::Fetch> fetch(const QString& sceneId, const std::optional<QString>& since) const;
    // The cells of a scene in order, and their group order.
    std::optional<boost::json::array> assets(const QString& sceneId) const;

    // A new cell from a create body ("name", "type", "externalId", "accountId", "metadata",
    // "view_config"); nothing for an unknown scene.
    std::optional<boost::json::object> create(const QString& sceneId, const boost::json::object& body);
    // Merges "fields" into the cell's fields and takes "name"; nothing for an unknown cell.
    std::optional<boost::json::object> update(const QString& sceneId, const QString& assetId,
                                              const boost::json::object& body);
    bool setViewConfig(const QString& sceneId, const QString& assetId, const boost::json::value& viewConfig);
    // Makes another scene the owner of the cell's asset.
    bool setOwner(const QString& sceneId, const QString& assetId, const QString& ownerSceneId);
    // "updates": [{"asset_id", "view_config"}]: each cell named takes its view configuration and the
    // cells take the order of the list (cells not named follow in their old order).
    bool reorder(const QString& sceneId, const boost::json::array& updates);
    bool remove(const QString& sceneId, const QString& assetId);
    // Moves the cell to the end of another scene (keeping its id) or puts a copy there under a new
    // id, without its view configuration unless `withViewConfig`; the cell's id in the target
    // scene, or nothing when either scene or the cell is unknown.
    std::optional<QString> transfer(const QString& sceneId, const QString& assetId,
                                    const QString& targetSceneId, bool move, bool withViewConfig);
    // The id of the scene's first cell of that type with that external id.
    std::optional<QString> findByExternalId(const QString& sceneId, const QString& type,
                                            const QString& externalId);
    // Takes the job off its scene's list (wherever it is); false when no scene lists it.
    bool removeJob(const QString& jobId);
    // A job's flags changed ("is_done", "is_archived", "auto_approve") or the job moved to another
    // scene ("scene_id"); false when no scene lists it.
    bool patchJob(const QString& jobId, const boost::json::object& updates);

    // A job the chat page started: listed first among the scene's jobs, its title the first line of
    // its first message; the job record, or nothing for an unknown scene.
    std::optional<boost::json::object> addJob(const QString& sceneId, const QString& firstMessage,
                                              const boost::json::object& user);
    // The scene's jobs, the run's new ones first; nothing for an unknown scene.
    std::optional<boost::json::array> jobs(const QString& sceneId) const;

    // Appends a layer; the scene's layers afterwards.
    std::optional<boost::json::array> addLayer(const QString& sceneId, const QString& name);
    // Puts the cell on the layer with that slug or id (none: off any layer); the cell's layer
    // fields afterwards ("layerSlug", "layerId", and "layerValue": the id, as the scene's destinations carry
    // it).
    std::optional<boost::json::object> setLayer(const QString& sceneId, const QString& assetId,
                                                const std::optional<QString>& layer);

    // Puts the job on its scene's layer with that slug or id (none: off any layer) as its "layerId";
    // false when no scene lists the job or its scene has no such layer.
    bool setJobLayer(const QString& jobId, const std::optional<QString>& layer);

  private:
    struct Scene {
        boost::json::array assets;
        boost::json::array layers;
        boost::json::array jobs;
        int revision = 0;
    };
    // The scene's live state, copied from the seed on first use; nullptr for an unknown scene.
    Scene* live(const QString& sceneId);
    boost::json::object* cell(Scene& scene, const QString& assetId);
    // The scene's layer with that slug or id ("mine": the personal layer); nullptr when none.
    static const boost::json::object* layerOf(const Scene& scene, const QString& layer);

    // The seed's scenes, then the others that have changed (the made ones); the caller holds the lock.
    QStringList sceneIdsLocked() const;
    // The seed's snapshot of the scene, else the made scene's; none for an unknown scene.
    std::optional<SeedState::Fetch> snapshot(const QString& sceneId,
                                             const std::optional<QString>& since = std::nullopt) const;

    const SeedState& m_seed;
    std::function<std::optional<SeedState::Fetch>(const QString& sceneId)> m_madeSnapshot;
    mutable std::mutex m_mutex;
    std::map<QString, Scene> m_scenes;
    int m_nextId = 1;
    int m_nextJob = 1;
};

} // namespace tarvik::devserver
