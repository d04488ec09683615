/*
 * Backs the cell edit sheet: it turns the edited cell, the scene's other cells and the held scenes
 * into rows for QML, and moves the cell's ownership to another scene. Rows are computed on each
 * read and nothing is cached, so the change signals are what make QML read again. A move runs from
 * moveOwner through the runMove coroutine to finishMove, with m_moving barring a second one
 * meanwhile. The choices themselves are made by the functions of WidgetEditRules.
 */
#include "cells/edit/WidgetEditSheetModel.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "cells/edit/WidgetEditRules.h"
#include "model/assets/AssetTypeRegistry.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// The row carries the whole cell beside its display fields, and the fallback icon and colour keep
// those two keys filled for a cell that has neither.
QVariantMap assetRow(const model::Asset& asset) {
    return {{u"asset"_s, QVariant::fromValue(widgets::WidgetAsset(asset))},
            {u"id"_s, asset.id},
            {u"name"_s, asset.name},
            {u"icon"_s, asset.icon.value_or(u"doc"_s)},
            {u"color"_s, asset.color.value_or(u"8B949E"_s)},
            {u"typeLabel"_s, asset.type ? swapTypeLabel(*asset.type) : QString()}};
}

// The strings are taken by value because the coroutine outlives the call that starts it, and
// references could dangle across the co_await. The api pointer is a plain one and has to stay
// valid until the request ends.
QCoro::Task<void> runMove(QPointer<WidgetEditSheetModel> model, api::APIService* api, QString sceneId,
                          QString assetId, QString ownerId,
                          std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        // Thrown inside the try, so a null api ends as a failure text like a failed request does.
        if (!api)
            throw api::APIError::invalidURL();
        co_await api::moveAssetOwner(*api, sceneId, assetId, ownerId);
    } catch (const std::exception& error) {
        failure = u"Failed to move: "_s + api::describeError(error);
    }
    // The callback holds a bare pointer to the model, so it must not run once the model is
    // destroyed during the request.
    if (model)
        done(failure);
}

} // namespace

WidgetEditSheetModel::WidgetEditSheetModel(api::APIService* api, store::DataStore* store, QObject* parent,
                                           HeldScenes heldScenes)
    : QObject(parent)
    , m_api(api)
    , m_store(store)
    , m_heldScenes(std::move(heldScenes)) {
    // Forwards signal to signal: a store change can rename, archive or add scenes, which alters
    // the owner name, the candidates and showsMove.
    if (m_store)
        connect(m_store, &store::DataStore::revisionChanged, this, &WidgetEditSheetModel::ownershipChanged);
}

void WidgetEditSheetModel::setAsset(const widgets::WidgetAsset& asset) {
    m_asset = asset;
    Q_EMIT assetChanged();
    // The owner name and the isOwner marks derive from the asset as well, so both signals are
    // needed.
    Q_EMIT ownershipChanged();
}

void WidgetEditSheetModel::setAllAssets(const QVariantList& assets) {
    m_allAssets = assets;
    Q_EMIT assetChanged();
}

QString WidgetEditSheetModel::content() const {
    if (!m_asset.asset())
        return u"swap"_s;
    return widgetEditContentName(widgetEditContent(*m_asset.asset(), model::AssetTypeRegistry::shared()));
}

QVariantMap WidgetEditSheetModel::current() const {
    return m_asset.asset() ? assetRow(*m_asset.asset()) : QVariantMap();
}

QVariantList WidgetEditSheetModel::candidates() const {
    QVariantList rows;
    if (!m_asset.asset())
        return rows;
    std::vector<model::Asset> all;
    all.reserve(std::size_t(m_allAssets.size()));
    for (const QVariant& value : m_allAssets) {
        const auto asset = value.value<widgets::WidgetAsset>();
        // Entries that hold no cell are dropped here, before the swap rules see them.
        if (asset.asset())
            all.push_back(*asset.asset());
    }
    for (const auto& candidate : swapCandidates(*m_asset.asset(), all))
        rows.append(assetRow(candidate));
    return rows;
}

bool WidgetEditSheetModel::showsOwnership() const {
    return m_asset.asset() && m_asset.asset()->sceneOwnerId.has_value();
}

// The injected function wins over the store, even when it returns nothing; with neither, the list
// is empty.
std::vector<model::TKScene> WidgetEditSheetModel::heldScenes() const {
    std::vector<model::TKScene> scenes;
    if (m_heldScenes)
        scenes = m_heldScenes();
    else if (m_store)
        for (const auto& state : m_store->sceneStates())
            scenes.push_back(state.scene);
    // The store keeps no order of its own: by name, then id, so the rows stay where they are.
    std::sort(scenes.begin(), scenes.end(), [](const model::TKScene& a, const model::TKScene& b) {
        const int byName = QString::localeAwareCompare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return scenes;
}

QString WidgetEditSheetModel::ownerName() const {
    if (!m_asset.asset())
        return u"None"_s;
    const auto owner = currentOwner(*m_asset.asset(), heldScenes());
    return owner ? owner->name : u"None"_s;
}

QVariantList WidgetEditSheetModel::ownerCandidateRows() const {
    QVariantList rows;
    // Without an owner this stays empty and compares unequal to every scene id, so no row is
    // marked.
    const auto owner = m_asset.asset() ? m_asset.asset()->sceneOwnerId : std::nullopt;
    for (const auto& scene : ownerCandidates(heldScenes()))
        rows.append(QVariantMap{{u"id"_s, scene.id},
                                {u"name"_s, scene.name},
                                {u"iconName"_s, scene.iconName},
                                {u"tint"_s, scene.tint.value_or(u"8B949E"_s)},
                                {u"isOwner"_s, owner == scene.id}});
    return rows;
}

// The count is of candidates, not of held scenes: three held scenes, one archived and one with a
// parent, leave 1, and the move isn't offered.
bool WidgetEditSheetModel::showsMove() const {
    return ownerCandidates(heldScenes()).size() >= 2;
}

void WidgetEditSheetModel::setShowingScenePicker(bool showing) {
    if (showing == m_picker)
        return;
    m_picker = showing;
    Q_EMIT ownershipChanged();
}

void WidgetEditSheetModel::moveOwner(const QString& ownerId) {
    // A cell without an owner passes the last test, since an empty optional differs from any id.
    if (m_moving || !m_asset.asset() || m_asset.asset()->sceneOwnerId == ownerId)
        return;
    // Set before the launch because a QCoro task starts running at once: with a null api runMove
    // reaches finishMove without suspending, and setting the flag afterwards would leave it stuck
    // at true.
    m_moving = true;
    m_moveError.reset();
    Q_EMIT ownershipChanged();
    model::launch(this,
                  runMove(QPointer(this), m_api, m_sceneId, m_asset.id(), ownerId,
                          [this](std::optional<QString> failure) { finishMove(failure); }),
                  u"ownership move"_s);
}

// Success closes the picker, while a failure leaves it as it was with the error set, so another
// scene can be tried. The flags change before the single signal, so QML reads them in their final
// state. m_asset is not touched here; a new owner id comes in through setAsset.
void WidgetEditSheetModel::finishMove(const std::optional<QString>& failure) {
    if (failure)
        m_moveError = *failure;
    else
        m_picker = false;
    m_moving = false;
    Q_EMIT ownershipChanged();
}

} // namespace tarvik::cells
