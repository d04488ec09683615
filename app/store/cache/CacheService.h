#pragma once

#include "CacheFolder.h"
#include "CacheRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::store {

// The disk cache of the last server records the application has seen, as JSON files in one folder
// (~/.cache/tarvik/cache), so that screens have content at start-up and when a server call fails.
// It never talks to the network.
//
// An actor: its operations run one at a time, in the order they were started, on the service's own
// worker thread, and callers on the main thread await them. No operation reports an error: a failed
// save is only logged and leaves the earlier file whole; a load that finds nothing usable gives
// nothing. The synchronous readers run on the caller's thread outside that queue (start-up of the
// data store, a scene page's state head), and the scene page's cells are read outside it on a thread
// of their own; the whole-file replacement of every write keeps them safe.
class CacheService final : public QObject {
    Q_OBJECT
  public:
    using CachedOrganizations = store::CachedOrganizations;
    using CachedOrganizationFull = store::CachedOrganizationFull;
    using CachedSceneFull = store::CachedSceneFull;
    using CachedStateHead = store::CachedStateHead;
    using CachedEnrichedAssets = store::CachedEnrichedAssets;
    using CachedAgents = store::CachedAgents;
    using CachedConversation = store::CachedConversation;
    using CachedIcons = services::CachedIcons;

    // Creates the cache folder (a failure is ignored: every save that needs a sub-folder tries again).
    explicit CacheService(std::shared_ptr<const CacheFolder> folder, QObject* parent = nullptr);
    ~CacheService() override;

    // The instance the application installed (nullptr before).
    static CacheService* shared();
    static void setShared(CacheService* service);

    // Empty when the system reports no cache location: then nothing is saved and nothing is found.
    QString cacheDirectory() const { return m_folder->directory(); }
    const CacheFolder& folder() const { return *m_folder; }

    QCoro::Task<void> saveOrganizations(std::vector<model::TKScene> organizations);
    QCoro::Task<void> saveOrganizationFull(model::TKScene organization, std::vector<model::TKScene> scenes,
                                           std::vector<model::SceneMember> members);
    // The cells may be shared with the store's state: the worker only reads them.
    QCoro::Task<void>
    saveSceneFull(model::TKScene scene, std::optional<std::vector<model::SceneMember>> members,
                  std::vector<SharedValue<model::Asset>> assets, std::optional<std::vector<model::Job>> jobs,
                  std::optional<QString> stateHash, std::optional<QString> source = std::nullopt);
    QCoro::Task<void> saveConversation(model::Conversation conversation);
    QCoro::Task<void> saveAgents(std::vector<model::Agent> agents, std::optional<QString> defaultAgentId,
                                 std::optional<std::vector<model::RecommendedAgent>> recommended,
                                 QString sceneId);
    // The list may be shared with the scene page: the worker only reads it.
    QCoro::Task<void> saveEnrichedAssets(SharedValue<std::vector<model::Asset>> assets, QString sceneId);
    QCoro::Task<void>
    saveIcons(std::optional<std::vector<services::IconsResponse::IconCategory>> organizationIcons,
              std::optional<std::vector<services::IconsResponse::IconCategory>> sceneIcons,
              std::vector<services::IconsResponse::TintColor> tintColors);

    QCoro::Task<std::optional<CachedWorld>> loadOrganizationFull(QString orgId);
    QCoro::Task<std::optional<CachedScene>> loadSceneFull(QString sceneId);
    QCoro::Task<std::optional<model::Conversation>> loadConversation(QString id);
    QCoro::Task<std::optional<CachedAgentList>> loadAgents(QString sceneId);
    QCoro::Task<std::optional<CachedIconLists>> loadIcons();
    // The cells the scene page last showed (see CacheFolder::loadEnrichedAssets). Read outside the
    // queue, like the synchronous readers: a page's first paint never waits behind the writes queued
    // before it.
    QCoro::Task<std::optional<std::vector<model::Asset>>> loadEnrichedAssets(QString sceneId);

    // Empties the cache folder (sign-out). The folder itself is made again at once.
    QCoro::Task<void> clearAll();

    // --- synchronous readers: any thread, outside the service's queue ---
    std::optional<std::vector<model::TKScene>> loadOrganizationsSync() const {
        return m_folder->loadOrganizations();
    }
    std::vector<CachedWorld> loadAllOrganizationsSync() const { return m_folder->loadAllOrganizations(); }
    std::optional<QString> cachedHead(const QString& sceneId) const { return m_folder->cachedHead(sceneId); }

  private:
    // Runs `work` on the worker with the folder and gives back its result.
    template <class Work> auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work&, const CacheFolder&>>;

    std::shared_ptr<const CacheFolder> m_folder;
    QThreadPool m_worker;  // one thread: the operations' queue
    QThreadPool m_readers; // one thread: the reads outside the queue, in the order they were started
};

} // namespace tarvik::store
