#pragma once

#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvik::devserver {

// The worlds and scenes a run of the development server was asked to create, change or delete, kept
// beside the read-only seed so that a reload of the world list, a world or a scene finds them as
// the run left them. Guarded by a lock: route handlers run on several connection threads.
class MadeRecords {
  public:
    // A new world of the workspace `owner` (empty: the seeded one).
    void addWorld(boost::json::object record, const QString& owner = {});
    // A new scene, or the record of one this run created or moved before.
    void addScene(boost::json::object record);
    // A scene (or world) moved to another world, where it is top-level.
    void moveScene(const QString& sceneId, const QString& worldId);
    // A scene nested in a moved one goes with it: its world changes, its parent stays.
    void moveNested(const QString& sceneId, const QString& worldId);

    // The worlds created in the workspace as rows of the world list (the creator owns them).
    boost::json::array worldRows(const QString& owner = {}) const;
    // The workspace a created world is in; none for a world this run did not create.
    std::optional<QString> ownerOf(const QString& worldId) const;
    // The record of a scene this run created or moved; none for one it did not touch.
    std::optional<boost::json::object> scene(const QString& sceneId) const;
    // The made scenes whose "parentId" is `sceneId`.
    std::vector<boost::json::object> childrenOf(const QString& sceneId) const;
    // A created world with its created scenes and no members; none for a seeded world.
    std::optional<boost::json::object> world(const QString& worldId) const;
    // The created scenes of a world (seeded or created).
    boost::json::array scenesOf(const QString& worldId) const;
    // A created scene's fetch answer: a snapshot without cells.
    std::optional<boost::json::object> fetch(const QString& sceneId) const;
    // The world a created or moved scene now belongs to; none for a scene this run did not touch.
    std::optional<QString> worldOf(const QString& sceneId) const;

    // A world's or scene's record changed: the keys of `changes` replace the record's. A created
    // record takes them itself; a seeded one keeps them beside the seed (applyEdits lays them over).
    void edit(const QString& id, const boost::json::object& changes);
    // Lays the run's changes of the record with the same "id" over it.
    void applyEdits(boost::json::object& record) const;
    // A world or scene deleted: a created one goes, a seeded one is left out from then on.
    void remove(const QString& id);
    bool isRemoved(const QString& id) const;

    // A list of a scene's seed entry ("inviteLinks", "joinRequests") as the run changed it: `change`
    // gets the current list (the seed's until the first change) under the lock and may change it.
    boost::json::array sceneList(const QString& sceneId, const std::string& key,
                                 const boost::json::value* seeded) const;
    void changeSceneList(const QString& sceneId, const std::string& key, const boost::json::value* seeded,
                         const std::function<void(boost::json::array&)>& change);

  private:
    mutable std::mutex m_mutex;
    std::vector<boost::json::object> m_worlds;
    std::map<QString, QString> m_owners; // created world id → its workspace
    std::vector<boost::json::object> m_scenes;
    std::vector<std::pair<QString, QString>> m_moves; // scene id, new world id
    std::map<QString, boost::json::object> m_edits;   // seeded record id → changed keys
    std::set<QString> m_removed;                      // seeded records deleted
    std::map<std::pair<QString, std::string>, boost::json::array> m_lists; // (scene, key) → list
};

} // namespace tarvik::devserver
