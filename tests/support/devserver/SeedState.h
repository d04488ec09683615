#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace tarvik::devserver {

// The seeded workspace of the development server, read once from a JSON file (see seed.json) and
// only read afterwards, so route handlers on several connection threads share it without locks.
//
// File layout: "user" (the signed-in user's record), "password", "config" (the sign-in
// configuration), "worlds": each with "record" (the world record), "userRole", "members", the
// world's own "head" and "assets", and "scenes": each with "record" (the scene row), "myRole",
// "head" (its state hash), "history" (older state hash -> {"changed": [cell ids], "removed":
// [ids]}), "members", "assets", "jobs", "assetGroupOrder", "jobCounts", "layers",
// "layerDestinations". A scene's job counters are counted from its "jobs" (JobLists.h); of its
// "jobCounts" only "privateHidden" is read (teammates' private jobs, which no list shows). The world itself
// can be fetched like a scene. "services" (optional) holds what the service routes serve: "githubUsers"
// (GitHub user records), "icons" (the icon catalogue) and "assetTypes" (the provider definitions). For the
// settings screens a world or scene may also carry "versions", "brand", "inviteLinks" and "joinRequests";
// top-level "arrivals", "assetVersions" (cell id -> versions) and "brandOptions" are optional. "content"
// (optional) holds the catalogues of the content routes: "agents" (a scene's agent list), "models"
// (the model catalogue), "providers" (the providers of every world), "providerPermissions"
// (provider id -> its permission answer), "providerItems" (provider -> type -> its listing),
// "orgAssets" (type -> the accounts every world starts with), "localTools" (the tools the stand-in
// chat page offers to call, each {"name", "input"}) and "refusedNames" (a name -> {"status",
// "error"}: creating a world or scene of that name is refused with that answer). A world's custom
// agents are its "tarvik/agent" cells; a job's "messages" open its chat page (a job without them
// opens with its ask and its last message).
class SeedState {
  public:
    // Throws std::runtime_error naming the problem when the file cannot be read or lacks a key.
    static SeedState load(const QString& path);
    static SeedState fromJson(const boost::json::value& seed);

    const boost::json::object& user() const { return m_user; }
    const QString& email() const { return m_email; }
    const QString& password() const { return m_password; }
    const boost::json::object& config() const { return m_config; }

    // The rows of the world list: each world record with "userRole".
    boost::json::array worldSummaries(bool includeArchived) const;
    // A world with "scenes" (every scene of the world as a summary) and "members".
    std::optional<boost::json::object> worldFull(const QString& worldId, bool includeArchived) const;

    struct Fetch {
        boost::json::object payload;
        QByteArray etag; // the quoted state hash
    };
    // The scene fetch answer: a delta when `since` names the current or a remembered older state,
    // else a snapshot.
    std::optional<Fetch> fetch(const QString& sceneId, const std::optional<QString>& since) const;
    QByteArray etagOf(const QString& sceneId) const;
    bool hasScene(const QString& sceneId) const;

    // The "services" section (empty when the seed has none).
    const boost::json::object& services() const { return m_services; }
    // The "content" section (empty when the seed has none).
    const boost::json::object& content() const { return m_content; }
    // Every job of every scene as "/api/jobs/<id>" answers it: {"job": ..., "messages": [...]},
    // keyed by job id. A job without "userId" is the seeded user's.
    std::vector<std::pair<QString, boost::json::value>> jobReplies() const;

    // The seed's "arrivals" (notices that the user was added somewhere); empty when it has none.
    const boost::json::array& arrivals() const { return m_arrivals; }
    // A key of a scene's (or world's) seed entry: "members", "versions", "brand", "inviteLinks",
    // "joinRequests"; nullptr when the scene is unknown or its entry lacks the key.
    const boost::json::value* sceneValue(const QString& sceneId, std::string_view key) const;
    // The world a scene belongs to (the world itself for a world); empty when unknown.
    QString worldOf(const QString& sceneId) const;
    // The world's own id and the ids of its scenes; empty for an unknown world.
    QStringList sceneIdsOfWorld(const QString& worldId) const;
    // The seed's "assetVersions" of one cell; nullptr when it has none.
    const boost::json::value* assetVersions(const QString& assetId) const;
    // The choices a brand answer offers ("brandOptions").
    const boost::json::object& brandOptions() const { return m_brandOptions; }

  private:
    struct Scene {
        boost::json::object entry; // the seed entry of the scene (or of the world)
        QString id;
        QString worldId;
        QString parentId;
        bool isWorld = false;
    };
    const Scene* scene(const QString& id) const;
    boost::json::object fullRecord(const Scene& scene) const;
    std::vector<const Scene*> scenesOfWorld(const QString& worldId) const;

    boost::json::object m_user;
    QString m_email;
    QString m_password;
    boost::json::object m_config;
    boost::json::object m_services;
    boost::json::object m_content;
    std::vector<boost::json::object> m_worlds;
    std::vector<Scene> m_scenes;
    boost::json::array m_arrivals;
    boost::json::object m_assetVersions;
    boost::json::object m_brandOptions;
};

// The 21 fields that every scene record shares, picked from a seed scene row.
boost::json::object sceneSummary(const boost::json::object& row);
QString text(const boost::json::object& object, std::string_view key);

} // namespace tarvik::devserver
