/*
 * Keeps the run's changes in memory and finds records by scanning for a matching "id". Worlds and
 * scenes made in the run are whole records that are changed in place; for other ids only the
 * difference is held: changed keys in m_edits, deleted ids in m_removed, the new world in m_moves.
 * An answer built from the seed can be corrected with isRemoved and applyEdits. One non-recursive
 * mutex guards all of it, so a method must not call another locking method while it holds the
 * lock, and results leave as copies.
 */
#include "MadeRecords.h"

#include <algorithm>

namespace tarvik::devserver {

namespace json = boost::json;

namespace {

// Gives an empty string when the key is missing or its value is not a string, so the lookups below
// need no checks of their own and a malformed record never throws.
QString textOf(const json::object& record, std::string_view key) {
    const json::value* v = record.if_contains(key);
    if (!v || !v->is_string())
        return {};
    return QString::fromUtf8(v->as_string().data(), static_cast<qsizetype>(v->as_string().size()));
}

} // namespace

void MadeRecords::addWorld(json::object record, const QString& owner) {
    std::lock_guard lock(m_mutex);
    // The id has to be read before the next line moves the record away.
    m_owners[textOf(record, "id")] = owner;
    m_worlds.push_back(std::move(record));
}

std::optional<QString> MadeRecords::ownerOf(const QString& worldId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_owners.find(worldId);
    if (it == m_owners.end())
        return std::nullopt;
    return it->second;
}

std::optional<json::object> MadeRecords::scene(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    for (const json::object& scene : m_scenes) {
        if (textOf(scene, "id") == sceneId)
            return scene;
    }
    return std::nullopt;
}

std::vector<json::object> MadeRecords::childrenOf(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    std::vector<json::object> children;
    for (const json::object& scene : m_scenes) {
        if (textOf(scene, "parentId") == sceneId)
            children.push_back(scene);
    }
    return children;
}

void MadeRecords::moveNested(const QString& sceneId, const QString& worldId) {
    std::lock_guard lock(m_mutex);
    for (json::object& scene : m_scenes) {
        if (textOf(scene, "id") == sceneId)
            scene["rootSceneId"] = worldId.toStdString();
    }
    // Noted even when no stored record matched, so that worldOf can also answer for a seeded scene
    // that was moved; moveScene does the same.
    m_moves.emplace_back(sceneId, worldId);
}

void MadeRecords::addScene(json::object record) {
    std::lock_guard lock(m_mutex);
    // Taken before the loop because the record may be moved into a slot there. A record with a
    // known id replaces the old one where it stands, so ids stay unique and the scene keeps its
    // place in the lists built from m_scenes.
    const QString id = textOf(record, "id");
    for (json::object& scene : m_scenes) {
        if (textOf(scene, "id") == id) {
            scene = std::move(record);
            return;
        }
    }
    m_scenes.push_back(std::move(record));
}

void MadeRecords::moveScene(const QString& sceneId, const QString& worldId) {
    std::lock_guard lock(m_mutex);
    for (json::object& scene : m_scenes) {
        if (textOf(scene, "id") == sceneId) {
            scene["parentId"] = worldId.toStdString();
            scene["rootSceneId"] = worldId.toStdString();
        }
    }
    m_moves.emplace_back(sceneId, worldId);
}

json::array MadeRecords::worldRows(const QString& owner) const {
    std::lock_guard lock(m_mutex);
    json::array rows;
    for (const json::object& world : m_worlds) {
        if (const auto it = m_owners.find(textOf(world, "id")); it != m_owners.end() && it->second != owner)
            continue;
        json::object row = world;
        // The role goes on the copy only; the stored record stays as it was added.
        row["userRole"] = "owner";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<json::object> MadeRecords::world(const QString& worldId) const {
    json::object full;
    {
        // The lock ends with this block because scenesOf takes the same mutex; calling it with the
        // lock still held would lock the mutex twice on one thread. The world is copied out so
        // that it can be used after the unlock.
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_worlds.begin(), m_worlds.end(),
                                     [&](const json::object& w) { return textOf(w, "id") == worldId; });
        if (it == m_worlds.end())
            return std::nullopt;
        full = *it;
    }
    full["scenes"] = scenesOf(worldId);
    full["members"] = json::array{};
    return full;
}

json::array MadeRecords::scenesOf(const QString& worldId) const {
    std::lock_guard lock(m_mutex);
    json::array scenes;
    for (const json::object& scene : m_scenes) {
        if (textOf(scene, "rootSceneId") == worldId)
            scenes.push_back(scene);
    }
    return scenes;
}

std::optional<json::object> MadeRecords::fetch(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    // Scenes are searched before worlds, so a world's id can be fetched like a scene's. The cell
    // changes and the children are always empty here, whatever was made under the scene.
    for (const auto* list : {&m_scenes, &m_worlds}) {
        for (const json::object& scene : *list) {
            if (textOf(scene, "id") != sceneId)
                continue;
            json::object payload;
            payload["v"] = 1;
            payload["kind"] = "snapshot";
            payload["head"] = "made-1";
            payload["assets"] = json::object{{"changed", json::array{}}, {"removed", json::array{}}};
            payload["scene"] = scene;
            payload["children"] = json::array{};
            payload["myRole"] = "owner";
            return payload;
        }
    }
    return std::nullopt;
}

void MadeRecords::edit(const QString& id, const json::object& changes) {
    std::lock_guard lock(m_mutex);
    for (auto* list : {&m_scenes, &m_worlds}) {
        for (json::object& record : *list) {
            if (textOf(record, "id") == id) {
                for (const auto& entry : changes)
                    record[entry.key()] = entry.value();
                return;
            }
        }
    }
    // No made record has this id, so the keys pile up beside the seed, later values winning:
    // {"name": "A"} followed by {"name": "B", "icon": "x"} leaves name "B" and icon "x".
    json::object& kept = m_edits[id];
    for (const auto& entry : changes)
        kept[entry.key()] = entry.value();
}

void MadeRecords::applyEdits(json::object& record) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_edits.find(textOf(record, "id"));
    if (it == m_edits.end())
        return;
    for (const auto& entry : it->second)
        record[entry.key()] = entry.value();
}

void MadeRecords::remove(const QString& id) {
    std::lock_guard lock(m_mutex);
    const auto made = [&](const json::object& record) { return textOf(record, "id") == id; };
    const std::size_t before = m_scenes.size() + m_worlds.size();
    std::erase_if(m_scenes, made);
    std::erase_if(m_worlds, made);
    // An unchanged total means that neither list held the id, so it is taken for a seeded record
    // and remembered as deleted. A made record is simply gone and does not make isRemoved true.
    if (m_scenes.size() + m_worlds.size() == before)
        m_removed.insert(id);
}

bool MadeRecords::isRemoved(const QString& id) const {
    std::lock_guard lock(m_mutex);
    return m_removed.contains(id);
}

json::array MadeRecords::sceneList(const QString& sceneId, const std::string& key,
                                   const json::value* seeded) const {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_lists.find({sceneId, key}); it != m_lists.end())
        return it->second;
    return seeded && seeded->is_array() ? seeded->as_array() : json::array();
}

// The first change copies the seed's list into m_lists, or starts an empty one when `seeded` is
// null or no array; from then on `seeded` is ignored for this scene and key. `change` runs with
// the lock held, so it must not call back into this object.
void MadeRecords::changeSceneList(const QString& sceneId, const std::string& key, const json::value* seeded,
                                  const std::function<void(json::array&)>& change) {
    std::lock_guard lock(m_mutex);
    auto it = m_lists.find({sceneId, key});
    if (it == m_lists.end())
        it = m_lists
                 .emplace(std::pair{sceneId, key},
                          seeded && seeded->is_array() ? seeded->as_array() : json::array())
                 .first;
    change(it->second);
}

std::optional<QString> MadeRecords::worldOf(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    // Searched from the newest move back, so a scene moved to world A and then to world B gives B.
    // The record's own "rootSceneId" counts only for a scene that was never moved.
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it) {
        if (it->first == sceneId)
            return it->second;
    }
    for (const json::object& scene : m_scenes) {
        if (textOf(scene, "id") == sceneId)
            return textOf(scene, "rootSceneId");
    }
    return std::nullopt;
}

} // namespace tarvik::devserver
