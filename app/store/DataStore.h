#pragma once

#include "api/wire/ArrangementRecords.h"
#include "store/edits/JobEdits.h"
#include "store/edits/WorldEdits.h"
#include "store/state/SceneLists.h"
#include "store/state/StoreState.h"

#include "api/wire/ArrivalRecords.h"
#include "model/conversation/WebViewMessage.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::loomwork {
class SceneSync;
}
namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model
namespace tarvik::services {
class AuthService;
class DeviceHeartbeatService;
class ServerConfig;
class TokenStore;
} // namespace tarvik::services

namespace tarvik::store {

class CacheService;
class ArrivalsLoad;
class CellEdits;
class MemberEdits;
class SceneLoad;
class WorldEdits;
class WorldListLoad;
class WorldLoad;

// What the store is built on. Nothing here is touched by the constructor beyond the start-up read
// of the disk cache.
struct DataStoreServices {
    api::APIService& api;
    CacheService& cache;
    services::ServerConfig& config;
    services::AuthService& auth;
    services::TokenStore& tokens;
    model::Clock& clock;
    // The application's own settings (the selected world).
    model::Settings& appDefaults;
    // Makes the theme of the current world the active one (none: the default theme).
    std::function<void(const std::optional<QString>&)> applyTheme;
    // This computer's host name, which picks its workstation cell.
    QString hostName;
    // Started for this computer's cell once a scene load finds it (none: no heartbeat).
    services::DeviceHeartbeatService* heartbeat;
};

// The one observable store of everything the signed-in accounts can see, on the GUI thread: a
// scene state per held world and scene, the ordered scenes of each world, and the small values the
// screens watch one by one. The maps are private; readers go through the accessors below (or the
// list models) and learn of changes from `revision`, which every change replaces once (a commit).
// The small values notify only when they change.
//
// The store is a facade: the maps and their write steps live in StoreState, the ordered lists in
// SceneLists, the loads in their own classes.
class DataStore final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString currentOrganizationId READ currentOrganizationId NOTIFY currentOrganizationChanged)
    Q_PROPERTY(QString currentSceneId READ currentSceneId NOTIFY currentSceneChanged)
    Q_PROPERTY(QString localMacAssetId READ localMacAssetIdText NOTIFY localMacAssetIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(QString sceneLoadError READ sceneLoadErrorText NOTIFY sceneLoadErrorChanged)

  public:
    // Reads nothing: loadFromCacheSync() fills the store from the disk cache before the first
    // window shows, so the first reader finds the cached worlds.
    explicit DataStore(DataStoreServices services, QObject* parent = nullptr);
    ~DataStore() override;

    // --- observed values ------------------------------------------------------------------------
    const QString& revision() const { return m_revision; }
    const std::optional<model::TKScene>& currentOrganization() const { return m_currentOrganization; }
    const std::optional<model::TKScene>& currentScene() const { return m_currentScene; }
    const std::optional<QString>& localMacAssetId() const { return m_localMacAssetId; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    const std::optional<QString>& sceneLoadError() const { return m_sceneLoadError; }
    const std::optional<model::TKDate>& lastOrganizationsRefresh() const {
        return m_lastOrganizationsRefresh;
    }
    const QHash<QString, model::TKDate>& lastOrganizationRefresh() const { return m_lastOrganizationRefresh; }
    // Notices of having been added to a world or scene, in the server's order.
    const std::vector<api::Arrival>& arrivals() const { return m_arrivals; }

    // Writing the current world also makes its account the active one (when it has one) and
    // applies its theme, whether the value changed or not. Two worlds count as equal by identity.
    void setCurrentOrganization(const std::optional<model::TKScene>& world);
    void setCurrentScene(const std::optional<model::TKScene>& scene);
    void setLocalMacAssetId(const std::optional<QString>& id);
    void setIsLoading(bool value);
    void setLoadError(const std::optional<QString>& message);
    void setSceneLoadError(const std::optional<QString>& message);
    void setLastOrganizationsRefresh(const std::optional<model::TKDate>& time);
    void setLastOrganizationRefresh(const QString& worldId, model::TKDate time);
    // Notifies only when the list differs element by element.
    void setArrivals(std::vector<api::Arrival> arrivals);

    // --- reads (the maps, through revision) -----------------------------------------------------
    const SceneState* state(const QString& sceneId) const { return m_state.state(sceneId); }
    // Every held state, worlds included, keyed by id (unordered).
    const QHash<QString, SceneState>& sceneStates() const { return m_state.sceneStates(); }
    std::optional<model::TKScene> scene(const QString& sceneId) const;
    std::vector<model::Asset> assets(const QString& sceneId) const;
    std::vector<model::TKScene> loadedWorlds() const;
    // The record of every held state, worlds included, in the map's order.
    std::vector<model::TKScene> allScenes() const;
    std::vector<model::SceneLayerInfo> layers(const QString& sceneId) const;
    std::vector<model::SceneLayerDestination> layerDestinations(const QString& sceneId) const;
    std::vector<model::Job> allJobs() const;
    std::vector<model::SceneMember> members(const QString& sceneId) const;
    std::optional<QString> userIdForScene(const model::TKScene& scene) const;
    QString accountIdForScene(const QString& sceneId) const;
    std::uint64_t listCacheGeneration() const { return m_state.generation(); }
    // The held states written in place since that generation; none when unknown (see StoreState).
    std::optional<std::vector<QString>> statesWrittenSince(std::uint64_t generation) const {
        return m_state.writtenSince(generation);
    }

    std::vector<model::TKScene> rootScenes() const { return m_lists.rootScenes(); }
    std::vector<model::TKScene> worlds(bool archived) const { return m_lists.worlds(archived); }
    std::vector<model::TKScene> scenesInWorld(const QString& worldId, bool archived) const {
        return m_lists.scenesInWorld(worldId, archived);
    }
    std::vector<model::TKScene> listedScenes(const QString& worldId) const {
        return m_lists.listedScenes(worldId);
    }

    // --- commits --------------------------------------------------------------------------------
    // A new revision, and a debug log line naming the change once the current turn has ended (it
    // shows the revision of that moment).
    void bumpRevision(const QString& label = {});

    // --- writes ---------------------------------------------------------------------------------
    // The sign-out reset: every map, the worlds' load times, the pending job marks, the gate's
    // heads, the load flags and messages, the arrivals, the pending first message of a job and the
    // new jobs' texts. A world-list load still running will drop its answer. One commit.
    void clearData();
    void mergeScenes(std::vector<model::TKScene> scenes, const QString& accountId,
                     const std::optional<QString>& worldId, bool replace);
    void addToWorldList(const QString& sceneId, const QString& worldId);
    // Records a scene the server moved, then reloads its new and its previous world.
    void applyMovedScene(model::TKScene scene, const QString& targetParentId, const QString& previousWorldId);
    // Makes the account of a held world the active one (nothing for any other id).
    void activateAccountForWorld(const QString& worldId);
    // Makes the account of a held scene's world the active one.
    void activateAccountForScene(const QString& sceneId);
    // Stores the state a scene load built; commits "loadScene(<id>)" only when `reason` names a
    // change, so an unchanged answer redraws nothing.
    void applySceneState(const QString& sceneId, SceneState state, const std::optional<QString>& reason);
    // Puts one cell into a held scene state (replacing a cell with its id; nothing for a scene that
    // is not held) and commits either way. Nothing goes to the server or the disk cache.
    void insertAsset(const QString& sceneId, const model::Asset& cell);
    // Rebuilds the share program's lists from the held worlds that are not archived.
    void refreshShareCache();

    // Whether the start-up read refreshes the share program's lists at once, or leaves that to the
    // caller's refreshShareCache() (the program's start does it once its window is on screen: the
    // write waits for the disk).
    enum class ShareCacheRefresh { now, byCaller };
    // The start-up read of the cached world list and every cached world's content; no request.
    void loadFromCacheSync(ShareCacheRefresh refresh = ShareCacheRefresh::now);

    // --- loads (never throw) --------------------------------------------------------------------
    // Brings one scene up to date from its server (one load per scene at a time; a call while one
    // runs makes one more load after it). The outcome shows in the state, `revision` and
    // `sceneLoadError`.
    QCoro::Task<void> loadScene(QString sceneId);
    QCoro::Task<void> loadOrganization(QString worldId);
    QCoro::Task<void> persistWorld(QString worldId);
    // The world list of every signed-in account (or of the active server alone); a caller that
    // comes while one runs waits for it. `allowCachedSummary` false asks the servers to refresh.
    QCoro::Task<void> loadOrganizations(bool allowCachedSummary);
    QCoro::Task<void> refreshOrganizationsIfStale(bool force);
    QCoro::Task<void> refreshOnForeground(bool force);
    QCoro::Task<void> loadArrivals();
    QCoro::Task<void> markArrivalSeen(QString worldId);
    // --- world and scene edits (a refusal is thrown to the caller; see WorldEdits) ---------------
    // A new world on the active account's server, held with the signed-in user as its owner.
    QCoro::Task<model::TKScene> createOrganization(QString name, std::optional<QString> iconName,
                                                   std::optional<QString> tint);
    QCoro::Task<void> updateOrganization(model::TKScene world, std::optional<QString> name,
                                         std::optional<QString> iconName, ClearableText tint,
                                         std::optional<model::FeatureFlags> featureFlags,
                                         ClearableText theme);
    QCoro::Task<void> deleteOrganization(model::TKScene world);
    QCoro::Task<void> unarchiveWorld(model::TKScene world);
    QCoro::Task<model::TKScene> createScene(QString name, QString description,
                                            std::optional<QString> iconName, std::optional<QString> tint,
                                            QString parentId);
    QCoro::Task<model::TKScene> copyScene(model::TKScene scene, QString targetWorldId);
    // Shows at once; a refusal rolls back the fields it set and is thrown.
    QCoro::Task<void> updateScene(model::TKScene scene, std::optional<QString> name,
                                  std::optional<QString> description, std::optional<QString> iconName,
                                  ClearableText tint);
    QCoro::Task<void> deleteScene(model::TKScene scene);
    QCoro::Task<void> unarchiveScene(model::TKScene scene);
    QCoro::Task<void> setNotifyOnComplete(model::TKScene scene, bool value);
    QCoro::Task<void> setRequireApproval(model::TKScene scene, bool value);
    QCoro::Task<void> setApprovalRules(model::TKScene scene, std::vector<model::ApprovalRule> rules);
    QCoro::Task<void> setLastAgent(model::TKScene scene, QString agentId);
    QCoro::Task<void> setVisibleToOrg(model::TKScene scene, bool value);
    // The signed-in user's effective role in a held scene; none when it cannot be told.
    std::optional<model::MemberRole> myRole(const QString& sceneId) const;
    // The world's members who are not members of the scene themselves.
    std::vector<model::SceneMember> inheritedMembers(const QString& sceneId) const;

    // --- cell edits (see CellEdits) --------------------------------------------------------------
    QCoro::Task<void> setAssetLayer(model::Asset cell, QString sceneId, std::optional<QString> layer);
    QCoro::Task<void> transferAsset(model::Asset cell, QString sourceSceneId, QString targetSceneId,
                                    api::AssetTransferMode mode);
    // Drops a cell from a held scene (no server call) and commits.
    void removeAsset(const QString& assetId, const QString& sceneId);
    // Shares, resets or withdraws a cell's public link; gives the link (empty after a withdrawal).
    QCoro::Task<QString> setCellShared(QString assetId, bool shared, bool reset);
    void markCellLinkShared(const QString& assetId);

    // --- jobs (see JobEdits) --------------------------------------------------------------------
    std::vector<model::Job> jobs(const QString& sceneId) const;
    std::optional<JobCounts> jobCounts(const QString& sceneId) const;
    std::optional<model::Job> job(const QString& jobId, const QString& sceneId) const;
    QCoro::Task<bool> loadMoreJobs(QString sceneId, QString filter, qint64 offset);
    void upsertJob(const model::Job& job);
    void renameJob(const model::Job& job, const QString& title);
    void setAutoApprove(const model::Job& job);
    QCoro::Task<void> updateJob(model::Job job, QString targetSceneId);
    QCoro::Task<void> deleteJob(model::Job job);
    QCoro::Task<void> removeJob(QSet<QString> jobIds);
    void toggleJobDone(const model::Job& job);
    void archiveJob(const model::Job& job);
    void unarchiveJob(const model::Job& job);
    QCoro::Task<void> markJobsDone(QSet<QString> jobIds);
    QCoro::Task<void> markJobsActive(QSet<QString> jobIds);
    QCoro::Task<void> archiveJobs(QSet<QString> jobIds);
    QCoro::Task<void> unarchiveJobs(QSet<QString> jobIds);

    // --- members (see MemberEdits) --------------------------------------------------------------
    QCoro::Task<void> loadMembers(QString sceneId);
    std::vector<model::SceneMember> pendingMembers(const QString& sceneId) const;
    QCoro::Task<model::SceneMember> addMember(model::SceneMember member);
    QCoro::Task<void> changeMemberRole(model::SceneMember member, model::MemberRole role);
    QCoro::Task<void> removeMember(model::SceneMember member);
    QCoro::Task<void> blockMember(model::SceneMember member);
    void upsertMember(const model::SceneMember& member);

    // Whether a world is due for a reload: never loaded, or more than 300 seconds ago.
    bool isOrganizationStale(const QString& worldId) const;

    // Bumped by clearData: work begun before it drops its answer.
    std::uint64_t dataGeneration() const { return m_dataGeneration; }
    QSet<QString>& pendingJobMutations() { return m_pendingJobMutations; }
    loomwork::SceneSync& sceneSync() const { return *m_sceneSync; }
    const DataStoreServices& services() const { return m_services; }
    // The screens install the theme manager once it exists (see DataStoreServices::applyTheme).
    void setThemeApplier(std::function<void(const std::optional<QString>&)> applyTheme) {
        m_services.applyTheme = std::move(applyTheme);
    }

  Q_SIGNALS:
    void revisionChanged();
    void currentOrganizationChanged();
    void currentSceneChanged();
    void localMacAssetIdChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void sceneLoadErrorChanged();
    void lastOrganizationsRefreshChanged();
    void lastOrganizationRefreshChanged();
    void arrivalsChanged();

  private:
    friend class CellEdits;
    friend class JobEdits;
    friend class MemberEdits;
    friend class SceneLoad;
    friend class WorldEdits;
    friend class WorldListLoad;
    friend class WorldLoad;

    QString currentOrganizationId() const {
        return m_currentOrganization ? m_currentOrganization->id : QString();
    }
    QString currentSceneId() const { return m_currentScene ? m_currentScene->id : QString(); }
    QString localMacAssetIdText() const { return m_localMacAssetId.value_or(QString()); }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    QString sceneLoadErrorText() const { return m_sceneLoadError.value_or(QString()); }

    void activateAccount(const QString& accountId);

    DataStoreServices m_services;
    QString m_revision;
    StoreState m_state;
    SceneLists m_lists{m_state};
    std::optional<model::TKScene> m_currentOrganization;
    std::optional<model::TKScene> m_currentScene;
    std::optional<QString> m_localMacAssetId;
    bool m_isLoading = false;
    std::optional<QString> m_loadError;
    std::optional<QString> m_sceneLoadError;
    std::optional<model::TKDate> m_lastOrganizationsRefresh;
    QHash<QString, model::TKDate> m_lastOrganizationRefresh;
    std::unique_ptr<loomwork::SceneSync> m_sceneSync;
    QSet<QString> m_pendingJobMutations;
    std::uint64_t m_dataGeneration = 0;
    std::vector<api::Arrival> m_arrivals;
    std::unique_ptr<SceneLoad> m_sceneLoad;
    std::unique_ptr<WorldEdits> m_worldEdits;
    std::unique_ptr<CellEdits> m_cellEdits;
    std::unique_ptr<JobEdits> m_jobEdits;
    std::unique_ptr<MemberEdits> m_memberEdits;
    std::unique_ptr<WorldLoad> m_worldLoad;
    std::unique_ptr<WorldListLoad> m_worldListLoad;
    std::unique_ptr<ArrivalsLoad> m_arrivalsLoad;
};

} // namespace tarvik::store
