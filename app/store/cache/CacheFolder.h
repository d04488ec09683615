#pragma once

#include "CacheRecords.h"

#include "model/core/Clock.h"
#include "services/icons/IconStore.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace tarvik::store {

// What a cached world holds.
struct CachedWorld {
    model::TKScene organization;
    std::vector<model::TKScene> scenes;
    std::vector<model::SceneMember> members;
};

// What a cached scene holds.
struct CachedScene {
    model::TKScene scene;
    std::vector<model::SceneMember> members;
    std::vector<model::Asset> assets;
    std::vector<model::Job> jobs;
    std::optional<QString> stateHash;
};

// The agent catalogue of a scene as the composer takes it.
struct CachedAgentList {
    std::vector<model::Agent> agents;
    std::optional<QString> defaultAgentId;
    std::vector<model::RecommendedAgent> recommended;
};

// The icon catalogue as the icon service takes it.
struct CachedIconLists {
    std::optional<std::vector<services::IconsResponse::IconCategory>> organizationIcons;
    std::optional<std::vector<services::IconsResponse::IconCategory>> sceneIcons;
    std::vector<services::IconsResponse::TintColor> tintColors;
};

// The cache folder and every operation on its files, synchronous. `CacheService` runs the writing
// operations one at a time on its worker; the readers may run on any thread at the same time, since
// every file is replaced whole (a reader sees the old file or the new one, never a part).
//
// Nothing here fails its caller: a failed write is logged ("Write failed: …") and leaves the earlier
// file in place; a file that is missing, unreadable, not JSON, not the record, too old or invalid is a
// cache miss. An empty folder path means there is no cache: saves do nothing and loads find nothing.
class CacheFolder {
  public:
    // Writes the bytes into an open file; false (with the device's error, if any) when it could not.
    // Replaceable so that tests can break a write half-way.
    using ByteWriter = std::function<bool(QIODevice& device, const QByteArray& bytes)>;

    static constexpr double agentsMaxAge = 120;            // seconds
    static constexpr double enrichedAssetsMaxAge = 86'400; // seconds

    CacheFolder(QString directory, const model::Clock& clock, ByteWriter writer = {});

    // The user's cache folder: "tarvik/cache" inside the generic cache location (~/.cache/tarvik/cache);
    // empty when the system reports none.
    static QString defaultDirectory();

    const QString& directory() const { return m_directory; }
    // Creates the cache folder with any missing parents (0700) and tightens an existing one to 0700;
    // false when that failed. Every folder a save makes or uses is kept the same way, and every file
    // is written 0600.
    bool create() const;
    // Removes the cache folder with everything in it and creates it again, empty.
    void clearAll() const;

    void saveOrganizations(const std::vector<model::TKScene>& organizations) const;
    void saveOrganizationFull(const model::TKScene& organization, const std::vector<model::TKScene>& scenes,
                              const std::vector<model::SceneMember>& members) const;
    // `source` names what the copy is made from when that alone decides its content (the same source
    // always gives the same copy): when "head.json" names the same source and "full.json" still holds
    // the bytes written for it, nothing is written.
    void saveSceneFull(const model::TKScene& scene,
                       const std::optional<std::vector<model::SceneMember>>& members,
                       std::vector<model::Asset> assets, const std::optional<std::vector<model::Job>>& jobs,
                       const std::optional<QString>& stateHash,
                       const std::optional<QString>& source = std::nullopt) const;
    // The same, with cells that may be shared with the store's state: they are only read.
    void saveSceneFullShared(const model::TKScene& scene,
                             const std::optional<std::vector<model::SceneMember>>& members,
                             std::vector<SharedValue<model::Asset>> assets,
                             const std::optional<std::vector<model::Job>>& jobs,
                             const std::optional<QString>& stateHash,
                             const std::optional<QString>& source = std::nullopt) const;
    void saveConversation(const model::Conversation& conversation) const;
    void saveAgents(const std::vector<model::Agent>& agents, const std::optional<QString>& defaultAgentId,
                    const std::optional<std::vector<model::RecommendedAgent>>& recommended,
                    const QString& sceneId) const;
    void saveEnrichedAssets(std::vector<model::Asset> assets, const QString& sceneId) const;
    // The same, with a list that may be shared with the scene page: it is only read.
    void saveEnrichedAssetsShared(SharedValue<std::vector<model::Asset>> assets,
                                  const QString& sceneId) const;
    void saveIcons(const std::optional<std::vector<services::IconsResponse::IconCategory>>& organizationIcons,
                   const std::optional<std::vector<services::IconsResponse::IconCategory>>& sceneIcons,
                   const std::vector<services::IconsResponse::TintColor>& tintColors) const;

    std::optional<std::vector<model::TKScene>> loadOrganizations() const;
    std::vector<CachedWorld> loadAllOrganizations() const;
    std::optional<CachedWorld> loadOrganizationFull(const QString& orgId) const;
    // Removes the scene's "full.json" and "head.json" when its cells, members or jobs fail the id test.
    std::optional<CachedScene> loadSceneFull(const QString& sceneId) const;
    std::optional<model::Conversation> loadConversation(const QString& id) const;
    std::optional<CachedAgentList> loadAgents(const QString& sceneId) const;
    // Removes "enriched.json" when it is fresh and its cells fail the id test.
    std::optional<std::vector<model::Asset>> loadEnrichedAssets(const QString& sceneId) const;
    std::optional<CachedIconLists> loadIcons() const;
    // The state head of "head.json", else of "full.json" when its cells pass the id test.
    std::optional<QString> cachedHead(const QString& sceneId) const;

    // Paths of the files, for the service and for tests; empty without a cache folder.
    QString organizationsPath() const;
    QString iconsPath() const;
    QString organizationFolder(const QString& orgId) const;
    QString sceneFolder(const QString& sceneId) const;
    QString conversationPath(const QString& id) const;

    // Encodes the record and writes it atomically; logs the outcome.
    template <class Record> void write(const QString& path, const Record& record) const;
    // Reads and decodes the file; nothing on any failure.
    template <class Record> std::optional<Record> read(const QString& path) const;

  private:
    QString inDirectory(const QString& name) const;
    bool makeFolder(const QString& path) const;
    // True when the bytes were written; `written` then holds them.
    bool writeBytes(const QString& path, const std::function<QByteArray()>& encode,
                    QByteArray* written = nullptr) const;
    bool holdsSceneCopy(const QString& folder, const std::optional<QString>& stateHash,
                        const QString& source) const;
    std::optional<QByteArray> readBytes(const QString& path) const;

    QString m_directory;
    const model::Clock* m_clock;
    ByteWriter m_writer;
};

template <class Record> void CacheFolder::write(const QString& path, const Record& record) const {
    writeBytes(path, [&record] { return model::sharedJSONEncoder().encode(record); });
}

template <class Record> std::optional<Record> CacheFolder::read(const QString& path) const {
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    try {
        return model::sharedJSONDecoder().decode<Record>(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarvik::store
