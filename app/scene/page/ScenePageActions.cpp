// The grid's actions of the scene page: each changes the page at once and hands the server call
// to a task tied to the page; a task made for one scene leaves another scene's page alone.
#include "scene/page/ScenePageModel.h"

#include "scene/page/ScenePageRules.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "api/content/ProviderCalls.h"
#include "api/content/ProviderItemCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "api/content/WorldAssetCalls.h"
#include "kit/sheet/CloseThenRun.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "providers/connections/ProviderRecord.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "store/DataStore.h"
#include "widgets/renderer/AssetRendering.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QPointer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::scene {

namespace {

const QString kSource = u"SceneDetailView"_s;

void logFailure(const QString& message, const std::exception& error) {
    model::log({model::LogLevel::error, message + api::describeError(error), kSource, {}, {}});
}

} // namespace

// --- anchors ------------------------------------------------------------------------------------

void ScenePageModel::annotateAsset(const model::Asset& cell) {
    auto anchors = m_anchors;
    rules::toggleAssetAnchor(anchors, cell.id);
    setAnchors(std::move(anchors));
}

void ScenePageModel::annotateItem(const QString& assetId, const model::ListWidgetItem& item) {
    if (!item.externalId())
        return;
    annotateAnchor(assetId, rules::itemAnchor(*item.externalId()), item.targetAssetId());
}

void ScenePageModel::annotateAnchor(const QString& assetId, const QString& anchor,
                                    const std::optional<QString>& target) {
    auto anchors = m_anchors;
    rules::toggleItemAnchor(anchors, assetId, anchor, target);
    setAnchors(std::move(anchors));
}

void ScenePageModel::enterSelectModeForAsset(const model::Asset& cell) {
    const model::Asset held = cell; // select mode gives the sections new inputs
    setSelectMode(true);
    annotateAsset(held);
}

bool ScenePageModel::isAnchored(const QString& assetId) const {
    return std::any_of(m_anchors.begin(), m_anchors.end(),
                       [&](const model::AnchorRef& a) { return a.assetId == assetId && !a.anchor; });
}

void ScenePageModel::annotate(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        annotateAsset(*cell);
}

void ScenePageModel::enterSelectMode(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        enterSelectModeForAsset(*cell);
}

void ScenePageModel::deleteAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        requestDeleteAsset(*cell);
}

void ScenePageModel::removeAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        removeAssetFromScene(*cell);
}

void ScenePageModel::editAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        editWidgetAsset(*cell);
}

void ScenePageModel::closeThenRun(cells::CellAction action, const QString& assetId) {
    cells::closeSheetThenRun(this, action, assetId, [this] { dismissSheet(); },
                             {[this](const QString& cell) { deleteAsset(cell); },
                              [this](const QString& cell) { removeAsset(cell); },
                              [this](const QString& cell) { editAsset(cell); }});
}

QVariantList ScenePageModel::editSheetAssets() const {
    QVariantList list;
    list.reserve(qsizetype(m_enrichedAssets->size()));
    for (const auto& cell : *m_enrichedAssets)
        list.append(QVariant::fromValue(widgets::WidgetAsset(cell)));
    return list;
}

QVariant ScenePageModel::editingAssetValue() const {
    if (!m_editingWidgetAsset)
        return {};
    // The live copy when the page holds one (a size or layer change shows at once).
    if (const auto cell = cellById(m_editingWidgetAsset->id))
        return QVariant::fromValue(widgets::WidgetAsset(*cell));
    return QVariant::fromValue(widgets::WidgetAsset(*m_editingWidgetAsset));
}

bool ScenePageModel::editingAutoFocus() const {
    return m_editingWidgetAsset && m_autoFocusEditingAssetId == m_editingWidgetAsset->id;
}

void ScenePageModel::updateViewConfigOf(const QString& assetId, const QVariantMap& viewConfig) {
    if (const auto cell = cellById(assetId))
        updateViewConfig(*cell, widgets::viewConfigFromMap(viewConfig));
}

void ScenePageModel::moveToLayer(const QString& assetId, const QVariant& layer) {
    if (const auto cell = cellById(assetId))
        moveAssetToLayer(*cell, layer.isNull() || !layer.isValid()
                                    ? std::nullopt
                                    : std::optional<QString>(layer.toString()));
}

// --- view configurations ------------------------------------------------------------------------

void ScenePageModel::updateViewConfig(model::Asset cell, model::AssetViewConfig config) {
    // Both are the page's own copies: the new list below gives every section new cells, and a
    // caller's cell may be one of theirs.
    if (auto* shown = rules::findCell(m_enrichedAssets.edit(), cell.id)) {
        shown->viewConfig = config;
        setEnrichedAssets(std::move(m_enrichedAssets));
    }
    QString id = cell.id;
    m_pendingViewConfigUpdates.insert_or_assign(std::move(id), std::pair{std::move(cell), std::move(config)});
    const quint64 debounce = ++m_viewConfigDebounce;
    model::launch(this, flushViewConfigUpdates(debounce, m_sceneId), u"view configuration save"_s);
}

QCoro::Task<void> ScenePageModel::flushViewConfigUpdates(quint64 debounce, QString sceneId) {
    QPointer<ScenePageModel> self(this);
    co_await m_services.clock.sleep(500ms);
    if (!self || debounce != m_viewConfigDebounce || sceneId != m_scopedSceneId)
        co_return; // a later change restarted the wait, or the scene's updates were sent on leaving it
    co_await sendViewConfigs(sceneId, std::exchange(m_pendingViewConfigUpdates, {}));
}

QCoro::Task<void>
ScenePageModel::sendViewConfigs(QString sceneId,
                                std::map<QString, std::pair<model::Asset, model::AssetViewConfig>> updates) {
    auto& api = m_services.api;
    for (const auto& [id, update] : updates) {
        try {
            auto call = api::updateViewConfig(api, sceneId, id, update.second);
            co_await std::move(call);
        } catch (const std::exception& error) {
            logFailure(u"Failed to update view config: "_s, error);
        }
    }
}

void ScenePageModel::applyViewConfigUpdates(
    const std::vector<std::pair<QString, model::AssetViewConfig>>& updates) {
    std::map<QString, std::optional<model::AssetViewConfig>> remembered;
    for (const auto& [id, config] : updates) {
        if (auto* cell = rules::findCell(m_enrichedAssets.edit(), id); cell && !remembered.contains(id))
            remembered.emplace(id, cell->viewConfig);
    }
    for (const auto& [id, config] : updates) {
        if (auto* cell = rules::findCell(m_enrichedAssets.edit(), id))
            cell->viewConfig = config;
    }
    setEnrichedAssets(std::move(m_enrichedAssets));
    model::launch(this, performBatchReorder(scene().id, updates, std::move(remembered)), u"widget reorder"_s);
}

QCoro::Task<void>
ScenePageModel::performBatchReorder(QString sceneId,
                                    std::vector<std::pair<QString, model::AssetViewConfig>> pairs,
                                    std::map<QString, std::optional<model::AssetViewConfig>> remembered) {
    QPointer<ScenePageModel> self(this);
    try {
        auto call = api::reorderAssets(m_services.api, sceneId, std::move(pairs));
        co_await std::move(call);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        if (sceneId == m_sceneId) {
            for (const auto& [id, config] : remembered) {
                if (auto* cell = rules::findCell(m_enrichedAssets.edit(), id))
                    cell->viewConfig = config;
            }
            setEnrichedAssets(std::move(m_enrichedAssets));
            showToast(u"Couldn't save widget order"_s, kit::ToastState::Style::Error);
        }
        logFailure(u"Failed to batch reorder widgets: "_s, error);
    }
}

// --- new cells ----------------------------------------------------------------------------------

void ScenePageModel::addItemAsAsset(const model::Asset& parent, const QString& title,
                                    const std::optional<QString>& externalId,
                                    const std::optional<QString>& url) {
    if (!parent.type)
        return;
    model::launch(this,
                  performAddItemAsAsset(scene().id, parent, title, rules::childItemType(*parent.type),
                                        rules::itemExternalId(title, externalId), url),
                  u"add item as cell"_s);
}

QCoro::Task<void> ScenePageModel::performAddItemAsAsset(QString sceneId, model::Asset parent, QString title,
                                                        QString type, QString externalId,
                                                        std::optional<QString> url) {
    QPointer<ScenePageModel> self(this);
    std::optional<model::AnyCodableMap> metadata;
    if (url)
        metadata = model::AnyCodableMap{{u"url"_s, model::AnyCodable(*url)}};
    try {
        auto call =
            api::createAsset(m_services.api, sceneId, title, type, externalId, parent.accountId, metadata);
        const model::Asset created = co_await std::move(call);
        if (self)
            m_services.store.insertAsset(sceneId, created);
    } catch (const std::exception& error) {
        logFailure(u"Failed to add item as asset: "_s, error);
        if (self && sceneId == m_sceneId)
            showToast(u"Failed to add "_s + u"Cell"_s.toLower(), kit::ToastState::Style::Error);
    }
}

void ScenePageModel::createWidget(const model::Asset& cell, const model::AssetTypeView& view) {
    model::launch(this, performCreateWidget(scene().id, cell, view), u"widget creation"_s);
}

QCoro::Task<void> ScenePageModel::performCreateWidget(QString sceneId, model::Asset cell,
                                                      model::AssetTypeView view) {
    QPointer<ScenePageModel> self(this);
    const QString name = cell.name + u" \u2014 "_s + view.name;
    boost::json::array inputs;
    inputs.emplace_back(cell.id.toStdString());
    model::AnyCodableMap metadata{
        {u"widget_type"_s, model::AnyCodable(view.widgetType)},
        {u"title"_s, model::AnyCodable(name)},
        {u"input_assets"_s, model::AnyCodable(boost::json::value(std::move(inputs)))},
        {u"view"_s, model::AnyCodable(view.id)}};
    try {
        auto call = api::createAsset(m_services.api, sceneId, name, u"tarvik/widget"_s,
                                     cell.id + u':' + view.id, std::nullopt, std::move(metadata));
        const model::Asset created = co_await std::move(call);
        if (!self || sceneId != m_sceneId)
            co_return;
        rules::upsertEnrichedAsset(m_enrichedAssets.edit(), created);
        setEnrichedAssets(std::move(m_enrichedAssets));
        showToast(view.name + u" widget added"_s, kit::ToastState::Style::Success);
    } catch (const std::exception& error) {
        if (self && sceneId == m_sceneId)
            showToast(u"Failed to create widget: "_s + api::describeError(error),
                      kit::ToastState::Style::Error);
    }
}

void ScenePageModel::quickAddTodo(const model::Asset& cell, const QString& text,
                                  std::function<void(std::optional<QString>)> done) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (done)
            done(std::nullopt); // nothing to save
        return;
    }
    model::launch(this, performQuickAddTodo(scene().id, cell, trimmed, std::move(done)),
                  u"quick-add to-do"_s);
}

QCoro::Task<void> ScenePageModel::performQuickAddTodo(QString sceneId, model::Asset cell, QString text,
                                                      std::function<void(std::optional<QString>)> done) {
    QPointer<ScenePageModel> self(this);
    std::optional<QString> failure;
    try {
        auto call =
            api::runAssetAction(m_services.api, cell.id, u"todolist_add_todo"_s, std::nullopt, sceneId, text);
        co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Failed to quick-add todo: "_s, error);
        failure = u"Failed to add todo"_s;
        if (self && sceneId == m_sceneId)
            showToast(*failure, kit::ToastState::Style::Error);
    }
    // The row keeps its text after a failure, and empties only once the save went through.
    if (done)
        done(failure);
}

// --- item actions -------------------------------------------------------------------------------

void ScenePageModel::runWidgetItemAction(const model::Asset& cell, const model::ListWidgetItem& item,
                                         const model::ListWidgetItemAction& action) {
    if (rules::isCrudEditAction(action)) {
        // An edit opens the provider's own item form for the record, without a confirmation.
        model::launch(this, openWidgetItemEdit(scene().id, cell, item), u"widget item edit"_s);
        return;
    }
    if (action.confirm) {
        m_pendingAction = PendingAction{cell, item, action};
        m_showingPendingActionAlert = true;
        Q_EMIT alertsChanged();
        return;
    }
    model::launch(this, performWidgetItemAction(scene().id, cell, action, item), u"widget item action"_s);
}

QCoro::Task<void> ScenePageModel::performWidgetItemAction(QString sceneId, model::Asset cell,
                                                          model::ListWidgetItemAction action,
                                                          model::ListWidgetItem item) {
    QPointer<ScenePageModel> self(this);
    try {
        auto call =
            api::runAssetAction(m_services.api, cell.id, action.id, item.externalId(), sceneId, std::nullopt);
        const QString jobId = co_await std::move(call);
        model::logInfo(u"Action '"_s + action.name + u"' triggered, job: "_s + jobId, kSource);
    } catch (const std::exception& error) {
        logFailure(u"Failed to execute action '"_s + action.name + u"': "_s, error);
        if (self && sceneId == m_sceneId)
            showToast(u"Failed: "_s + action.name, kit::ToastState::Style::Error);
    }
}

QCoro::Task<void> ScenePageModel::openWidgetItemEdit(QString sceneId, model::Asset cell,
                                                     model::ListWidgetItem item) {
    QPointer<ScenePageModel> self(this);
    auto fail = [&](const QString& message) {
        if (self && sceneId == m_sceneId)
            showToast(message, kit::ToastState::Style::Error);
    };
    if (item.externalId().value_or(QString()).isEmpty()) {
        fail(u"This item can't be edited yet"_s);
        co_return;
    }
    if (!cell.type || !cell.type->contains(u'/')) {
        fail(u"No provider found for this widget"_s);
        co_return;
    }
    const QString providerId = cell.type->section(u'/', 0, 0);
    const QString worldId = scene().worldId();
    std::vector<api::Provider> providers;
    try {
        auto call = api::fetchProviders(m_services.api, worldId);
        providers = co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Failed to open CRUD edit from widget: "_s, error);
        fail(u"Failed to open edit"_s);
        co_return;
    }
    if (!self || sceneId != m_sceneId)
        co_return;
    const auto provider = std::find_if(providers.begin(), providers.end(),
                                       [&](const api::Provider& p) { return p.id == providerId; });
    if (provider == providers.end()) {
        fail(u"Provider config unavailable"_s);
        co_return;
    }
    const auto candidates = itemedit::editableCrudTypes(*provider, cell);
    if (candidates.empty()) {
        fail(u"No editable CRUD type found"_s);
        co_return;
    }
    for (const auto& candidate : candidates) {
        const std::optional<QString> parentId = itemedit::crudParentId(candidate, cell);
        // A browse that fails only means the record is matched by the item's own ids.
        std::optional<std::vector<api::BrowsableItem>> listed;
        try {
            auto call = api::browseProviderType(m_services.api, provider->id, worldId, candidate.id,
                                                cell.accountId, parentId);
            listed = (co_await std::move(call)).items;
        } catch (const std::exception&) {
        }
        if (!self || sceneId != m_sceneId)
            co_return;
        itemedit::WidgetItemEditContext context;
        context.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        context.parentAssetId = cell.id;
        context.provider = *provider;
        context.assetType = candidate;
        if (const auto match = itemedit::matchBrowsableItem(item, listed)) {
            context.itemId = match->id;
            context.accountId = match->accountId ? match->accountId : std::optional<QString>(cell.accountId);
            context.parentId = match->parentId ? match->parentId : parentId;
            context.existingFields = itemedit::existingCrudFields(item, candidate, match);
        } else if (const auto recordId = itemedit::recordIdFromItem(item, candidate, cell)) {
            context.itemId = *recordId;
            context.accountId = cell.accountId;
            context.parentId = parentId;
            context.existingFields = itemedit::existingCrudFields(item, candidate, std::nullopt);
        } else {
            continue;
        }
        m_editingWidgetItemContext = std::move(context);
        Q_EMIT itemEditChanged();
        co_return;
    }
    fail(u"Couldn't map this widget item to CRUD edit"_s);
}

QVariant ScenePageModel::editingWidgetItem() const {
    if (!m_editingWidgetItemContext)
        return {};
    const auto& c = *m_editingWidgetItemContext;
    QVariantMap values;
    for (const auto& [key, value] : c.existingFields)
        values.insert(key, value);
    auto optional = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    return QVariantMap{{u"id"_s, c.id},
                       {u"provider"_s, providers::providerToVariant(c.provider)},
                       {u"assetType"_s, providers::assetTypeToVariant(c.assetType)},
                       {u"orgId"_s, scene().worldId()},
                       {u"sceneId"_s, m_sceneId},
                       {u"itemId"_s, c.itemId},
                       {u"accountId"_s, optional(c.accountId)},
                       {u"parentId"_s, optional(c.parentId)},
                       {u"values"_s, values}};
}

void ScenePageModel::itemEditClosed(bool saved) {
    if (!m_editingWidgetItemContext)
        return;
    m_editingWidgetItemContext.reset();
    Q_EMIT itemEditChanged();
    if (saved)
        refresh();
}

void ScenePageModel::editWidgetAsset(const model::Asset& cell) {
    m_autoFocusEditingAssetId.reset();
    setEditingWidgetAsset(cell);
}

// --- schedules ----------------------------------------------------------------------------------

void ScenePageModel::openScheduleTile(const QString& sceneId, const QString& jobId) {
    const auto& cells = *m_enrichedAssets;
    auto found = std::find_if(cells.begin(), cells.end(), [&](const model::Asset& a) {
        return a.type == u"tarvik/schedule"_s && a.externalId == jobId;
    });
    if (found != cells.end()) {
        if (const auto schedule = found->scheduleConfig(); schedule && schedule->isProgram()) {
            pushRoute(model::AppRoute::scheduledJobDetail(sceneId, jobId));
            return;
        }
    }
    m_editScheduleJobId = jobId;
    Q_EMIT scheduleRequestsChanged();
}

void ScenePageModel::viewScheduleRuns(const QString& sceneId, const QString& jobId) {
    pushRoute(model::AppRoute::scheduledJobDetail(sceneId, jobId));
}

namespace {

// Writes a schedule tile's enabled state and the status shown for it; false without the tile.
bool setScheduleState(std::vector<model::Asset>& cells, const QString& jobId, bool enabled,
                      const QString& status) {
    auto* tile = rules::findCell(cells, rules::scheduleTileId(jobId));
    if (!tile)
        return false;
    model::AnyCodableMap fields = tile->fields.value_or(model::AnyCodableMap{});
    fields.insert_or_assign(u"enabled"_s, model::AnyCodable(enabled));
    fields.insert_or_assign(u"current_status"_s, model::AnyCodable(status));
    tile->fields = std::move(fields);
    return true;
}

} // namespace

void ScenePageModel::toggleSchedulePause(const QString& jobId, bool enabled) {
    if (setScheduleState(m_enrichedAssets.edit(), jobId, enabled, enabled ? u"unknown"_s : u"paused"_s))
        setEnrichedAssets(std::move(m_enrichedAssets));
    showToast(enabled ? u"Schedule resumed"_s : u"Schedule paused"_s, kit::ToastState::Style::Success);
    model::launch(this, performScheduleToggle(m_sceneId, jobId, enabled), u"schedule pause"_s);
}

QCoro::Task<void> ScenePageModel::performScheduleToggle(QString sceneId, QString jobId, bool enabled) {
    QPointer<ScenePageModel> self(this);
    const auto token = m_services.auth.currentToken();
    if (!token) {
        // Nothing was sent: the change is taken back and said so, never left as a success.
        if (sceneId == m_sceneId)
            revertSchedulePause(jobId, enabled);
        model::logError(u"Failed to toggle schedule pause: not signed in"_s, std::nullopt, kSource);
        co_return;
    }
    try {
        services::SchedulePayload payload;
        payload.enabled = enabled;
        auto call = m_services.jobs.updateSchedule(jobId, std::nullopt, payload, *token);
        co_await std::move(call);
    } catch (const std::exception& error) {
        if (self && sceneId == m_sceneId)
            revertSchedulePause(jobId, enabled);
        logFailure(u"Failed to toggle schedule pause: "_s, error);
    }
}

void ScenePageModel::revertSchedulePause(const QString& jobId, bool enabled) {
    if (setScheduleState(m_enrichedAssets.edit(), jobId, !enabled, enabled ? u"paused"_s : u"unknown"_s))
        setEnrichedAssets(std::move(m_enrichedAssets));
    showToast(u"Failed to update schedule"_s, kit::ToastState::Style::Error);
}

void ScenePageModel::deleteSchedule(const QString& jobId) {
    const QString tile = rules::scheduleTileId(jobId);
    if (rules::removeCells(m_enrichedAssets.edit(), tile)) {
        m_deletedAssetIds.insert(tile);
        setEnrichedAssets(std::move(m_enrichedAssets));
    }
    if (m_editScheduleJobId == jobId)
        m_editScheduleJobId.reset();
    model::launch(this, performScheduleDelete(m_sceneId, jobId), u"schedule delete"_s);
}

QCoro::Task<void> ScenePageModel::performScheduleDelete(QString sceneId, QString jobId) {
    QPointer<ScenePageModel> self(this);
    const auto token = m_services.auth.currentToken();
    std::optional<QString> failure;
    if (!token) {
        failure = u"not signed in"_s;
    } else {
        try {
            auto call = m_services.jobs.deleteSchedule(jobId, *token);
            co_await std::move(call);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    if (!self)
        co_return;
    if (failure) // the tile may come back with the reload: the schedule is still there
        m_deletedAssetIds.remove(rules::scheduleTileId(jobId));
    co_await reloadScene(sceneId);
    if (!self || sceneId != m_sceneId)
        co_return;
    if (!failure) {
        showToast(u"Schedule deleted"_s, kit::ToastState::Style::Success);
        co_return;
    }
    showToast(u"Failed to delete schedule"_s, kit::ToastState::Style::Error);
    model::logError(u"Failed to delete schedule: "_s + *failure, std::nullopt, kSource);
}

// --- removing, deleting, moving -----------------------------------------------------------------

void ScenePageModel::removeAssetFromScene(const model::Asset& cell) {
    // Tied to the store: the removal finishes even when the page closes meanwhile.
    model::launch(&m_services.store, performRemoveAsset(scene().id, cell), u"cell removal"_s);
}

QCoro::Task<void> ScenePageModel::performRemoveAsset(QString sceneId, model::Asset cell) {
    QPointer<ScenePageModel> self(this);
    auto& store = m_services.store; // outlives the page
    auto& api = m_services.api;
    store.activateAccountForScene(sceneId);
    bool failed = false;
    try {
        auto call = api::deleteAsset(api, sceneId, cell.id);
        co_await std::move(call);
    } catch (const std::exception& error) {
        failed = true;
        logFailure(u"Failed to remove "_s + cell.id + u" from the scene: "_s, error);
    }
    if (!failed)
        store.removeAsset(cell.id, sceneId);
    if (!self || sceneId != m_sceneId)
        co_return;
    if (failed) {
        // The cell is still in the scene: it stays on the page, and the page says so.
        showToast(u"Failed to remove "_s + cell.name, kit::ToastState::Style::Error);
        co_return;
    }
    if (rules::removeCells(m_enrichedAssets.edit(), cell.id))
        setEnrichedAssets(std::move(m_enrichedAssets));
}

void ScenePageModel::requestDeleteAsset(const model::Asset& cell) {
    m_pendingDeleteAsset = cell;
    m_showingDeleteAlert = true;
    Q_EMIT alertsChanged();
}

QCoro::Task<void> ScenePageModel::hardDeleteAsset(QString sceneId, QString worldId, model::Asset cell) {
    QPointer<ScenePageModel> self(this);
    try {
        auto call = api::deleteOrgAsset(m_services.api, worldId, cell.id);
        co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Hard delete failed for "_s + cell.id + u": "_s, error);
        if (!self || sceneId != m_sceneId)
            co_return;
        m_deletedAssetIds.remove(cell.id); // still there: the next load may bring it back
        showToast(u"Failed to delete "_s + cell.name, kit::ToastState::Style::Error);
    }
}

void ScenePageModel::transferAsset(const model::Asset& cell, const QString& targetSceneId,
                                   api::AssetTransferMode mode) {
    model::launch(this, performTransfer(scene().id, cell, targetSceneId, mode), u"cell transfer"_s);
}

QCoro::Task<void> ScenePageModel::performTransfer(QString sceneId, model::Asset cell, QString targetSceneId,
                                                  api::AssetTransferMode mode) {
    QPointer<ScenePageModel> self(this);
    const bool move = mode == api::AssetTransferMode::move;
    try {
        auto call = m_services.store.transferAsset(cell, sceneId, targetSceneId, mode);
        co_await std::move(call);
    } catch (const std::exception& error) {
        if (self && sceneId == m_sceneId)
            showToast(u"Couldn't "_s + (move ? u"move"_s : u"copy"_s) + u" widget"_s,
                      kit::ToastState::Style::Error);
        logFailure(u"Failed to "_s + (move ? u"move"_s : u"copy"_s) + u" asset: "_s, error);
        co_return;
    }
    if (!self || sceneId != m_sceneId)
        co_return;
    if (move && rules::removeCells(m_enrichedAssets.edit(), cell.id))
        setEnrichedAssets(std::move(m_enrichedAssets));
    const auto target = m_services.store.scene(targetSceneId);
    showToast((move ? u"Moved"_s : u"Copied"_s) + u" to "_s + (target ? target->name : u"scene"_s),
              kit::ToastState::Style::Success);
}

void ScenePageModel::requestTransfer(const model::Asset& cell, api::AssetTransferMode mode) {
    m_transferElsewhere = TransferElsewhereRequest{QUuid::createUuid(), cell, mode};
    Q_EMIT sheetsChanged();
}

void ScenePageModel::moveAssetToLayer(const model::Asset& cell, const std::optional<QString>& layer) {
    // The store's task: it finishes even when the page closes meanwhile, and the page follows the
    // store's copy of the cell.
    auto& store = m_services.store;
    model::launch(&store, performLayerMove(store, scene().id, cell, layer), u"layer move"_s);
}

QCoro::Task<void> ScenePageModel::performLayerMove(store::DataStore& store, QString sceneId,
                                                   model::Asset cell, std::optional<QString> layer) {
    try {
        auto call = store.setAssetLayer(std::move(cell), std::move(sceneId), std::move(layer));
        co_await std::move(call);
    } catch (const std::exception&) {
        // Dropped: the cell stays where the store has it.
    }
}

void ScenePageModel::dropCell(const QString& assetId, const QString& layer) {
    const auto target = layer.isEmpty() ? std::nullopt : std::optional<QString>(layer);
    if (const auto cell = rules::cellToMoveOnDrop(snapshot(), assetId, target))
        moveAssetToLayer(*cell, target);
}

void ScenePageModel::assetBrowserRemoved(const model::Asset& cell) {
    // The browser removed the cell on the server: the store drops it from the scene it holds, and
    // the page follows the store.
    m_services.store.removeAsset(cell.id, scene().id);
}

} // namespace tarvik::scene
