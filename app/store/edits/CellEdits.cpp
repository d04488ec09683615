/*
 * Changes where a cell sits and whether it has a public link, by sending a request, waiting, and
 * then editing the copies held in the DataStore's state. Each path that gets that far ends in a
 * revision bump. Code after a co_await touches m_store only once a QPointer has shown that the
 * store still exists. The link flag has a single writer, setLinkShared, used both after a share
 * request and when a link is already known to exist.
 */
#include "CellEdits.h"

#include "store/DataStore.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "api/endpoints/Sharing.h"
#include "model/coding/DecodingError.h"

#include <QPointer>
#include <QUrl>

namespace tarvik::store {

QCoro::Task<void> CellEdits::setAssetLayer(model::Asset cell, QString sceneId, std::optional<QString> layer) {
    QPointer<DataStore> store(&m_store);
    // Comes before the API service is used, so that the request goes out under the account of this
    // scene.
    m_store.activateAccountForScene(sceneId);
    const api::LayerResponse answer =
        co_await api::setAssetLayer(m_store.services().api, sceneId, cell.id, std::move(layer));
    if (!store)
        co_return;
    if (SceneState* held = m_store.m_state.editState(sceneId)) {
        // Looked up only after the wait, because the scene or the cell may have gone meanwhile.
        // Just the layer fields are overwritten, so other changes made to the held cell during the
        // request survive.
        if (const auto it = held->assets.find(cell.id); it != held->assets.end()) {
            model::Asset& placed = it->edit();
            placed.layerSlug = answer.layerSlug;
            placed.layerId = answer.layerId;
            placed.layerValue = answer.layerValue;
        }
    }
    m_store.bumpRevision();
}

QCoro::Task<void> CellEdits::transferAsset(model::Asset cell, QString sourceSceneId, QString targetSceneId,
                                           api::AssetTransferMode mode) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(sourceSceneId);
    const QString placedId =
        co_await api::transferAsset(m_store.services().api, sourceSceneId, cell.id, targetSceneId, mode);
    if (!store)
        co_return;
    if (mode == api::AssetTransferMode::move) {
        if (SceneState* source = m_store.m_state.editState(sourceSceneId))
            source->assets.remove(cell.id);
    }
    // The server answers with an id only, so the record inserted is the caller's copy. A move of
    // cell a that comes back as b leaves a in neither held scene until the target loads again.
    if (placedId == cell.id) {
        if (SceneState* target = m_store.m_state.editState(targetSceneId))
            target->assets.insert(cell.id, cell);
    }
    m_store.bumpRevision();
}

void CellEdits::removeAsset(const QString& assetId, const QString& sceneId) {
    if (SceneState* held = m_store.m_state.editState(sceneId))
        held->assets.remove(assetId);
    else
        m_store.m_state.touch();
    m_store.bumpRevision();
}

QCoro::Task<QString> CellEdits::setCellShared(QString assetId, bool shared, bool reset) {
    QPointer<DataStore> store(&m_store);
    QString suffix;
    QByteArray method = QByteArrayLiteral("POST");
    QString failure;
    // Unsharing wins over reset: shared=false posts to /unshare whatever reset says, shared=true
    // with reset posts to /revoke, and a plain share is a GET.
    if (!shared) {
        suffix = QStringLiteral("/unshare");
        failure = QStringLiteral("Failed to unshare link");
    } else if (reset) {
        suffix = QStringLiteral("/revoke");
        failure = QStringLiteral("Failed to reset link");
    } else {
        method = QByteArrayLiteral("GET");
        failure = QStringLiteral("Failed to share link");
    }
    QString link;
    bool readable = true;
    try {
        const api::CellShareLink answer =
            co_await api::fetchViewShareLink(m_store.services().api, assetId, suffix, method, failure);
        link = answer.url;
    } catch (const model::DecodingError&) {
        // Only an undecodable body is tolerated here. Other exceptions leave the coroutine before
        // a flag is touched.
        readable = false;
    }
    // A share or a reset exists to hand out a link: a 200 whose body is not one has not given the user
    // anything to pass on, so it fails and the flag keeps its value. An unshare needs no link back.
    if (shared && (!readable || !isShareLink(link)))
        throw api::APIError::serverError(failure);
    if (!store)
        co_return link;
    setLinkShared(assetId, shared);
    co_return shared ? link : QString();
}

// QUrl gives the scheme in lower case, so HTTPS passes too. A relative path fails on the scheme,
// and "https:abc" fails for want of a host.
bool CellEdits::isShareLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

void CellEdits::markCellLinkShared(const QString& assetId) {
    setLinkShared(assetId, true);
}

void CellEdits::setLinkShared(const QString& assetId, bool shared) {
    StoreState& state = m_store.m_state;
    // The keys are collected first so that the map is not edited while it is iterated. Nothing
    // suspends between the two loops, so each scene and cell found is still there to edit.
    QStringList holders;
    for (auto it = state.sceneStates().cbegin(); it != state.sceneStates().cend(); ++it) {
        if (it->assets.contains(assetId))
            holders.push_back(it.key());
    }
    for (const QString& sceneId : std::as_const(holders))
        state.editState(sceneId)->assets[assetId].edit().linkShared = shared;
    m_store.bumpRevision();
}

} // namespace tarvik::store
