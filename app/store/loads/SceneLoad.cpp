#include "SceneLoad.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"
#include "store/derived/DerivedSceneData.h"
#include "store/state/SceneMerge.h"

#include "api/APIError.h"
#include "api/fetch/SceneFetch.h"
#include "loomwork/SceneSync.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/device/DeviceHeartbeatService.h"

#include <QCryptographicHash>
#include <QPointer>

#include <exception>
#include <optional>
#include <vector>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

template <class T> std::vector<T> valuesOf(const QHash<QString, T>& map) {
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(map.size()));
    for (const T& value : map)
        values.push_back(value);
    return values;
}

template <class T> QHash<QString, T> keyedById(const std::vector<T>& records) {
    QHash<QString, T> map;
    for (const T& record : records)
        map.insert(record.id, record);
    return map;
}

// What the disk copy is made from, when the answer alone decides it: a snapshot (no held cell or
// member goes into the copy) that brings its jobs or has none made from its cells (those take the
// time of the load). The same body for the same account gives the
// same copy. Bumped whenever the copy's form or the answer's conversion changes.
constexpr char kCopyForm[] = "scene-copy/1";

std::optional<QString> copySource(const api::AppliedFetch& fetched, const std::vector<model::Job>& jobs,
                                  const QString& sceneId, const QString& accountId) {
    if (!fetched.isSnapshot || (!fetched.jobs && !jobs.empty()) || fetched.bodyDigest.isEmpty())
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(kCopyForm));
    for (const QString& part : {sceneId, accountId}) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(part.toUtf8());
    }
    hash.addData(QByteArrayView("\n"));
    hash.addData(fetched.bodyDigest);
    return QString::fromLatin1(hash.result().toHex());
}

QString countsText(const api::AppliedFetch& fetched) {
    return QStringLiteral(" +") + QString::number(fetched.assetsChanged.size()) + QStringLiteral(" -") +
           QString::number(fetched.assetsRemoved.size()) + QLatin1Char(')');
}

} // namespace

void SceneLoad::cancelAll() {
    m_cancel.cancel();
    m_cancel = model::CancellationToken();
}

void SceneLoad::reload(const QString& sceneId) {
    model::launch(&m_store, m_store.loadScene(sceneId), QStringLiteral("[DataStore] loadScene"));
}

QCoro::Task<void> SceneLoad::load(QString sceneId) {
    loomwork::SceneSync& gate = m_store.sceneSync();
    const auto decision = gate.begin(sceneId);
    if (!decision.isProceed())
        co_return;
    loomwork::SceneSync::LoadGuard guard(gate, sceneId, decision);
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();
    const model::CancellationToken cancel = m_cancel;

    m_store.activateAccountForScene(sceneId);
    const QString accountId = m_store.accountIdForScene(sceneId);
    m_store.setSceneLoadError(std::nullopt);

    std::optional<api::SceneFetchResponse> answer;
    std::exception_ptr failure;
    try {
        answer =
            co_await api::fetchScene(m_store.services().api, sceneId, decision.since, decision.etag, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!store)
        co_return;
    if (cancel.isCancelled() || generation != m_store.dataGeneration() || api::isCancellation(failure)) {
        // Signed out meanwhile, or called off: the answer belongs to nobody, and no head is kept.
        guard.cancel();
        co_return;
    }
    if (!failure && !answer->isNotModified() && !answer->applied->scene)
        failure = std::make_exception_ptr(api::APIError::invalidResponse());

    if (failure) {
        if (guard.finish(std::nullopt, std::nullopt))
            reload(sceneId);
        const QString description = api::describeError(failure);
        const QString message = QStringLiteral("Failed to load scene: ") + description;
        model::logError(message + QStringLiteral(" - Full error: ") + description, description, kSource);
        co_await fallBackToDisk(sceneId, accountId, message);
        co_return;
    }

    if (answer->isNotModified()) {
        const bool again = guard.finish(std::nullopt, std::nullopt);
        model::logDebug(QStringLiteral("Scene ") + sceneId.left(8) + QStringLiteral(" not modified (304)"),
                        kSource);
        if (again)
            reload(sceneId);
        co_return;
    }

    api::AppliedFetch& fetched = *answer->applied;
    model::TKScene scene = *fetched.scene;
    scene.accountId = accountId;
    StoreState& state = m_store.m_state;
    const SceneState* heldState = state.state(sceneId);
    const std::optional<SceneState> held = heldState ? std::optional<SceneState>(*heldState) : std::nullopt;
    // The answer's cells move into the state; what is read of `fetched` below is not its cells.
    MergedScene merged = mergeFetchedScene(held, scene, std::move(fetched), m_store.pendingJobMutations(),
                                           m_store.services().hostName, m_store.services().clock.now());
    const bool unchanged = !merged.reason;

    // What the disk copy keeps: the lists as the server sent them; a list a delta left out is the
    // held one, so the disk copy does not lose what the store still shows.
    // The cells are shared with the state, not copied.
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(merged.state.assets.size()));
    for (const Cell& cell : std::as_const(merged.state.assets))
        cells.push_back(cell);
    std::vector<model::SceneMember> members =
        fetched.members ? *fetched.members : valuesOf(merged.state.members);
    std::vector<model::Job> jobs = fetched.jobs ? *fetched.jobs : valuesOf(merged.state.jobs.entries());
    std::optional<QString> source = copySource(fetched, jobs, sceneId, accountId);

    state.putState(sceneId, std::move(merged.state));
    if (scene.isWorld() && fetched.children)
        state.mergeScenes(*fetched.children, accountId, sceneId, false);
    const bool again = guard.finish(fetched.head, answer->etag);

    QString suffix;
    if (unchanged)
        suffix = QStringLiteral(" — unchanged, no re-render");
    else if (fetched.assetsChanged.empty() && fetched.assetsRemoved.empty())
        suffix = QStringLiteral(" — commit: ") + merged.reason.value_or(QStringLiteral("?"));
    model::logInfo(QStringLiteral("Loaded scene ") + scene.name + QStringLiteral(" (") +
                       (fetched.isSnapshot ? QStringLiteral("snapshot") : QStringLiteral("delta")) +
                       countsText(fetched) + suffix,
                   kSource);
    // A renamed scene renames the cell that shows it in its parent, in the same commit.
    const bool renamed =
        !scene.isWorld() && merged.reason && merged.reason->startsWith(QStringLiteral("scene."));
    if (renamed)
        derived::syncParentCell(state, sceneId);
    if (!unchanged)
        m_store.bumpRevision(QStringLiteral("loadScene(") + sceneId.left(8) + QLatin1Char(')'));

    if (merged.localWorkstationCellId) {
        m_store.setLocalMacAssetId(merged.localWorkstationCellId);
        if (services::DeviceHeartbeatService* heartbeat = m_store.services().heartbeat;
            heartbeat && (!heartbeat->hasTimer() || !heartbeat->assetId()))
            heartbeat->start(*merged.localWorkstationCellId);
    }

    // The disk copy is written behind the load: the write is queued now, in its order among the
    // cache's other writes, and whoever awaits the load (the scene page leaving its loading state)
    // goes on with the store's state instead of waiting for the file. A copy made from the same
    // answer before is left as it is.
    auto written = m_store.services().cache.saveSceneFull(scene, std::move(members), std::move(cells),
                                                          std::move(jobs), fetched.head, std::move(source));
    model::launch(&m_store, afterDiskCopy(std::move(written), renamed ? scene.worldId() : QString()),
                  QStringLiteral("[DataStore] scene disk copy"));
    if (again)
        reload(sceneId);
}

QCoro::Task<void> SceneLoad::afterDiskCopy(QCoro::Task<void> written, QString renamedWorldId) {
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();
    co_await std::move(written);
    // A renamed scene's world is written after the scene's own copy, as long as nobody signed out.
    if (!store || renamedWorldId.isEmpty() || generation != m_store.dataGeneration())
        co_return;
    co_await m_store.persistWorld(renamedWorldId);
}

QCoro::Task<void> SceneLoad::fallBackToDisk(QString sceneId, QString accountId, QString message) {
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();
    const std::optional<CachedScene> cached = co_await m_store.services().cache.loadSceneFull(sceneId);
    if (!store || generation != m_store.dataGeneration())
        co_return;
    StoreState& state = m_store.m_state;
    const SceneState* held = state.state(sceneId);
    if (!cached) {
        if (!held || held->jobs.isEmpty())
            m_store.setSceneLoadError(message);
        co_return;
    }
    SceneState next = held ? *held : SceneState{};
    next.scene = cached->scene;
    next.scene.accountId = accountId;
    next.assets.clear();
    for (const model::Asset& cell : cached->assets)
        next.assets.insert(cell.id, cell);
    next.members = keyedById(cached->members);
    next.jobs = keyedById(cached->jobs);
    state.putState(sceneId, std::move(next));
    m_store.bumpRevision(QStringLiteral("loadScene(cache fallback)"));
}

} // namespace tarvik::store
