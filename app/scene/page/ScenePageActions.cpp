/*
 * Turns what a user does with the cells of a scene page into changes of the page's cell list,
 * calls to the server and toasts. Gestures come in through the sections' callbacks with a whole
 * cell, or through id-based methods that look the cell up first, and both meet in the same
 * methods. A plain method launches a coroutine for whatever has to wait. Toasts shown after a wait
 * need this object to be alive and the page to show the scene the work began for. View
 * configurations gather in a shared map, which leaveScene() has to send before the page moves on.
 */
#include "scene/page/ScenePageActions.h"

#include "scene/page/ScenePageRules.h"

#include "scene/grid/WidgetActions.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "api/content/ProviderCalls.h"
#include "api/content/ProviderItemCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "api/content/WorldAssetCalls.h"
#include "kit/toast/ToastState.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "store/DataStore.h"
#include "widgets/renderer/AssetRendering.h"

#include <QPointer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::scene {

namespace {

// Source name of the log entries made here. It differs from the class name, so a search of the log
// for ScenePageActions as the source finds nothing.
const QString kSource = u"SceneDetailView"_s;

// The error's description is appended directly to the message, so callers end theirs with a colon
// and a space. It touches nothing of the page, so a coroutine can call it after the page has gone.
void logFailure(const QString& message, const std::exception& error) {
    model::log({model::LogLevel::error, message + api::describeError(error), kSource, {}, {}});
}

} // namespace

ScenePageActions::ScenePageActions(const ScenePageServices& services, kit::ToastState& toast, Page& page)
    : m_services(services)
    , m_toast(toast)
    , m_page(page) {}

// Returns a copy, so the result stays usable when the action it is passed to edits or replaces the
// page's cell list. An id without a cell gives nullopt, which the id-based methods below take as
// nothing to do.
std::optional<model::Asset> ScenePageActions::cellById(const QString& id) const {
    const auto& cells = m_page.cells();
    auto found = std::find_if(cells.begin(), cells.end(), [&](const model::Asset& a) { return a.id == id; });
    if (found == cells.end())
        return std::nullopt;
    return *found;
}

void ScenePageActions::showToast(const QString& message, kit::ToastState::Style style) {
    m_toast.show(message, style);
}

// --- the sections' callbacks ---------------------------------------------------------------------

grid::WidgetActions ScenePageActions::sectionActions() {
    // A section lives no longer than its page; the guard keeps a late gesture from reaching a page
    // that is being torn down.
    QPointer<ScenePageActions> self(this);
    grid::WidgetActions a;
    a.onAddAsset = [self] {
        if (self)
            self->m_page.addAsset();
    };
    // Removal from the scene starts straight away, while the delete callback after it only asks
    // the page to confirm; deleteForGood() does the deleting itself.
    a.onRemoveAsset = [self](const model::Asset& cell) {
        if (self)
            self->removeAssetFromScene(cell);
    };
    a.onDeleteAsset = [self](const model::Asset& cell) {
        if (self)
            self->requestDeleteAsset(cell);
    };
    // The cell that asked is ignored: reconnecting makes the same page call as adding an asset.
    a.onReconnect = [self](const model::Asset&) {
        if (self)
            self->m_page.addAsset();
    };
    a.onAnnotate = [self](const model::Asset& cell) {
        if (self)
            self->annotateAsset(cell);
    };
    a.onAnnotateItem = [self](const QString& assetId, const model::ListWidgetItem& item) {
        if (self)
            self->annotateItem(assetId, item);
    };
    a.onAnnotateAnchor = [self](const QString& assetId, const QString& anchor,
                                const std::optional<QString>& target) {
        if (self)
            self->annotateAnchor(assetId, anchor, target);
    };
    a.onUpdateViewConfig = [self](const model::Asset& cell, const model::AssetViewConfig& config) {
        if (self)
            self->updateViewConfig(cell, config);
    };
    a.onBatchReorder = [self](const std::vector<grid::ReorderEntry>& entries) {
        if (!self)
            return;
        // The entries keep their order. It matters when an id is listed twice, since
        // applyViewConfigUpdates() writes them in turn and the last one stays.
        std::vector<std::pair<QString, model::AssetViewConfig>> pairs;
        pairs.reserve(entries.size());
        for (const auto& entry : entries)
            pairs.emplace_back(entry.assetId, entry.viewConfig);
        self->applyViewConfigUpdates(pairs);
    };
    a.onAddItemAsAsset = [self](const model::Asset& parent, const QString& title,
                                const std::optional<QString>& externalId, const std::optional<QString>& url) {
        if (self)
            self->addItemAsAsset(parent, title, externalId, url);
    };
    a.onEditAsset = [self](const model::Asset& cell) {
        if (self)
            self->m_page.openEditSheet(cell);
    };
    a.onItemAction = [self](const model::Asset& cell, const model::ListWidgetItem& item,
                            const model::ListWidgetItemAction& action) {
        if (self)
            self->runWidgetItemAction(cell, item, action);
    };
    a.onAddWidgetView = [self](const model::Asset& cell, const model::AssetTypeView& view) {
        if (self)
            self->createWidget(cell, view);
    };
    a.onQuickAddTodo = [self](const model::Asset& cell, const QString& text,
                              std::function<void(std::optional<QString>)> done) {
        if (self)
            self->quickAddTodo(cell, text, std::move(done));
    };
    a.onTapSchedule = [self](const QString& sceneId, const QString& jobId) {
        if (self)
            self->openScheduleTile(sceneId, jobId);
    };
    a.onEnterSelectMode = [self](const model::Asset& cell) {
        if (self)
            self->enterSelectModeForAsset(cell);
    };
    a.onViewScheduleRuns = [self](const QString& sceneId, const QString& jobId) {
        if (self)
            self->viewScheduleRuns(sceneId, jobId);
    };
    // The section passes whether the schedule is paused now, which is the state asked for: a
    // paused schedule is resumed (enabled), a running one paused.
    a.onToggleSchedulePause = [self](const QString& jobId, bool pausedNow) {
        if (self)
            self->toggleSchedulePause(jobId, pausedNow);
    };
    a.onDeleteSchedule = [self](const QString& jobId) {
        if (self)
            self->deleteSchedule(jobId);
    };
    a.onTransferAsset = [self](const model::Asset& cell, const QString& targetSceneId,
                               api::AssetTransferMode mode) {
        if (self)
            self->transferAsset(cell, targetSceneId, mode);
    };
    // No target scene is known yet, so this only opens the page's transfer sheet; the callback
    // above has a target and starts the transfer at once.
    a.onTransferAssetElsewhere = [self](const model::Asset& cell, api::AssetTransferMode mode) {
        if (self)
            self->requestTransfer(cell, mode);
    };
    a.onSelectJobId = [self](const QString& jobId) {
        if (self)
            self->m_page.selectJob(jobId);
    };
    a.onViewAllJobs = [self] {
        if (self)
            self->m_page.viewAllJobs();
    };
    a.onScheduleJobId = [self](const QString& jobId) {
        if (self)
            self->m_page.setScheduleSourceJob(jobId);
    };
    return a;
}

// --- anchors ------------------------------------------------------------------------------------

void ScenePageActions::annotateAsset(const model::Asset& cell) {
    // Works on a copy of the anchors and hands the whole list back, so the page receives the
    // change through setAnchors() and never sees a half-edited list.
    auto anchors = m_page.anchors();
    rules::toggleAssetAnchor(anchors, cell.id);
    m_page.setAnchors(std::move(anchors));
}

void ScenePageActions::annotateItem(const QString& assetId, const model::ListWidgetItem& item) {
    // The anchor is built from the item's external id, so an item without one can't be annotated
    // and the gesture does nothing.
    if (!item.externalId())
        return;
    annotateAnchor(assetId, rules::itemAnchor(*item.externalId()), item.targetAssetId());
}

void ScenePageActions::annotateAnchor(const QString& assetId, const QString& anchor,
                                      const std::optional<QString>& target) {
    auto anchors = m_page.anchors();
    rules::toggleItemAnchor(anchors, assetId, anchor, target);
    m_page.setAnchors(std::move(anchors));
}

void ScenePageActions::enterSelectModeForAsset(const model::Asset& cell) {
    const model::Asset held = cell; // select mode gives the sections new inputs
    m_page.setSelectMode(true);
    annotateAsset(held);
}

// True only for an anchor on the cell as a whole. An anchor on something inside the cell has its
// `anchor` set and doesn't count.
bool ScenePageActions::isAnchored(const QString& assetId) const {
    return std::any_of(m_page.anchors().begin(), m_page.anchors().end(),
                       [&](const model::AnchorRef& a) { return a.assetId == assetId && !a.anchor; });
}

// This method and the id-based ones after it, down to moveToLayer(), look the cell up and then
// take the same path as the sections' callbacks. An id the page no longer holds is ignored without
// a message.
void ScenePageActions::annotate(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        annotateAsset(*cell);
}

void ScenePageActions::enterSelectMode(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        enterSelectModeForAsset(*cell);
}

void ScenePageActions::deleteAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        requestDeleteAsset(*cell);
}

void ScenePageActions::removeAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        removeAssetFromScene(*cell);
}

void ScenePageActions::editAsset(const QString& assetId) {
    if (const auto cell = cellById(assetId))
        m_page.openEditSheet(*cell);
}

void ScenePageActions::updateViewConfigOf(const QString& assetId, const QVariantMap& viewConfig) {
    if (const auto cell = cellById(assetId))
        updateViewConfig(*cell, widgets::viewConfigFromMap(viewConfig));
}

// A null or invalid variant means the cell is to be in no layer; other values are read as the
// layer's id.
void ScenePageActions::moveToLayer(const QString& assetId, const QVariant& layer) {
    if (const auto cell = cellById(assetId))
        moveAssetToLayer(*cell, layer.isNull() || !layer.isValid()
                                    ? std::nullopt
                                    : std::optional<QString>(layer.toString()));
}

// --- view configurations ------------------------------------------------------------------------

void ScenePageActions::updateViewConfig(model::Asset cell, model::AssetViewConfig config) {
    // Both are the page's own copies: the new list below gives every section new cells, and a
    // caller's cell may be one of theirs.
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        // The page shows the new configuration at once, before it is saved. The lambda reports
        // false when the page holds no such cell, yet the change is still queued for the server
        // below.
        auto* shown = rules::findCell(cells, cell.id);
        if (shown)
            shown->viewConfig = config;
        return shown != nullptr;
    });
    // Copied out before the cell is moved into the pair. Reading cell.id within the same call
    // could find it already emptied by the move.
    QString id = cell.id;
    // One entry per cell, the latest replacing the one before: resizing the same cell three times
    // within the wait leads to a single save with the third configuration.
    m_pendingViewConfigUpdates.insert_or_assign(std::move(id), std::pair{std::move(cell), std::move(config)});
    // Each change takes a new number, and only the flush holding the latest one sends. With
    // changes at 0 ms and 200 ms, the first flush wakes at 500 ms, sees a newer number and ends;
    // the second wakes at 700 ms and sends the cells of both changes.
    const quint64 debounce = ++m_viewConfigDebounce;
    model::launch(this, flushViewConfigUpdates(debounce, m_page.sceneId()), u"view configuration save"_s);
}

// Parameters are taken by value because the coroutine outlives the call that started it; a
// reference to a caller's string would dangle after the first wait. The other coroutines here do
// the same, apart from the store reference of performLayerMove().
QCoro::Task<void> ScenePageActions::flushViewConfigUpdates(quint64 debounce, QString sceneId) {
    QPointer<ScenePageActions> self(this);
    co_await m_services.clock.sleep(500ms);
    // The guard has to be tested first, since the other two conditions read members and the page.
    if (!self || debounce != m_viewConfigDebounce || sceneId != m_page.scopedSceneId())
        co_return; // a later change restarted the wait, or the scene's updates were sent on leaving it
    // The map is emptied before the first save goes out, so changes made while the saves are under
    // way gather in a fresh map and get a flush of their own.
    co_await sendViewConfigs(sceneId, std::exchange(m_pendingViewConfigUpdates, {}));
}

// Sends the waiting changes now, under the scene they were made in. Left to the timer they would
// not go out, because the flush gives up once the page shows another scene. Without waiting
// changes there is nothing to do.
void ScenePageActions::leaveScene(const QString& sceneId) {
    if (m_pendingViewConfigUpdates.empty())
        return;
    // Makes the sleeping flush out of date, so it ends even if the page is back at this scene
    // before its wait is over.
    ++m_viewConfigDebounce;
    model::launch(this, sendViewConfigs(sceneId, std::exchange(m_pendingViewConfigUpdates, {})),
                  u"view configuration save"_s);
}

QCoro::Task<void> ScenePageActions::sendViewConfigs(
    QString sceneId, std::map<QString, std::pair<model::Asset, model::AssetViewConfig>> updates) {
    // Taken before the first wait. After it the loop uses only this reference and the coroutine's
    // own parameters, so it reads no member once the page may be gone.
    auto& api = m_services.api;
    for (const auto& [id, update] : updates) {
        // The try block is inside the loop, so a failed save is logged and the remaining cells are
        // still sent. The saves go out one after another, in the order of the cell ids.
        try {
            auto call = api::updateViewConfig(api, sceneId, id, update.second);
            co_await std::move(call);
        } catch (const std::exception& error) {
            logFailure(u"Failed to update view config: "_s, error);
        }
    }
}

void ScenePageActions::applyViewConfigUpdates(
    const std::vector<std::pair<QString, model::AssetViewConfig>>& updates) {
    // The configurations to return to if the save fails. An empty optional stands for a cell that
    // had none, so taking the change back clears it again.
    std::map<QString, std::optional<model::AssetViewConfig>> remembered;
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        // All old configurations are read before the first is overwritten. If a cell with
        // configuration c0 is listed twice, with c1 and then c2, c0 is remembered and c2 is shown;
        // a single loop that wrote as it went would need more care to keep c0.
        for (const auto& [id, config] : updates) {
            if (auto* cell = rules::findCell(cells, id); cell && !remembered.contains(id))
                remembered.emplace(id, cell->viewConfig);
        }
        // Ids without a cell on the page are skipped here, but they stay in the list sent to the
        // server.
        for (const auto& [id, config] : updates) {
            if (auto* cell = rules::findCell(cells, id))
                cell->viewConfig = config;
        }
        return true;
    });
    // The page already shows the new order at this point; the coroutine only saves it, or puts the
    // remembered configurations back.
    model::launch(this, performBatchReorder(m_page.scene().id, updates, std::move(remembered)),
                  u"widget reorder"_s);
}

QCoro::Task<void>
ScenePageActions::performBatchReorder(QString sceneId,
                                      std::vector<std::pair<QString, model::AssetViewConfig>> pairs,
                                      std::map<QString, std::optional<model::AssetViewConfig>> remembered) {
    QPointer<ScenePageActions> self(this);
    try {
        auto call = api::reorderAssets(m_services.api, sceneId, std::move(pairs));
        co_await std::move(call);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // The cells to restore belong to sceneId. When the page has moved to another scene there
        // is nothing to restore and no one to tell, so the failure is only logged.
        if (sceneId == m_page.sceneId()) {
            m_page.editCells([&](std::vector<model::Asset>& cells) {
                // Restores the cells that are still on the page and skips those removed during the
                // wait. The other properties of a cell are left as they are now.
                for (const auto& [id, config] : remembered) {
                    if (auto* cell = rules::findCell(cells, id))
                        cell->viewConfig = config;
                }
                return true;
            });
            showToast(u"Couldn't save widget order"_s, kit::ToastState::Style::Error);
        }
        logFailure(u"Failed to batch reorder widgets: "_s, error);
    }
}

// --- new cells ----------------------------------------------------------------------------------

void ScenePageActions::addItemAsAsset(const model::Asset& parent, const QString& title,
                                      const std::optional<QString>& externalId,
                                      const std::optional<QString>& url) {
    // The child's type is derived from the parent's, so a parent without a type can't produce a
    // cell.
    if (!parent.type)
        return;
    model::launch(this,
                  performAddItemAsAsset(m_page.scene().id, parent, title, rules::childItemType(*parent.type),
                                        rules::itemExternalId(title, externalId), url),
                  u"add item as cell"_s);
}

QCoro::Task<void> ScenePageActions::performAddItemAsAsset(QString sceneId, model::Asset parent, QString title,
                                                          QString type, QString externalId,
                                                          std::optional<QString> url) {
    QPointer<ScenePageActions> self(this);
    // Stays empty without a link, so the call gets no metadata at all rather than an empty map.
    std::optional<model::AnyCodableMap> metadata;
    if (url)
        metadata = model::AnyCodableMap{{u"url"_s, model::AnyCodable(*url)}};
    try {
        auto call =
            api::createAsset(m_services.api, sceneId, title, type, externalId, parent.accountId, metadata);
        const model::Asset created = co_await std::move(call);
        // The new cell goes into the store under the scene it was made for, even when the page
        // shows another one by now; of the outcomes here only the failure toast depends on the
        // page's scene.
        if (self)
            m_services.store.insertAsset(sceneId, created);
    } catch (const std::exception& error) {
        logFailure(u"Failed to add item as asset: "_s, error);
        if (self && sceneId == m_page.sceneId())
            showToast(u"Failed to add "_s + u"Cell"_s.toLower(), kit::ToastState::Style::Error);
    }
}

void ScenePageActions::createWidget(const model::Asset& cell, const model::AssetTypeView& view) {
    model::launch(this, performCreateWidget(m_page.scene().id, cell, view), u"widget creation"_s);
}

QCoro::Task<void> ScenePageActions::performCreateWidget(QString sceneId, model::Asset cell,
                                                        model::AssetTypeView view) {
    QPointer<ScenePageActions> self(this);
    // Cell "Tasks" with a view "Board" gives "Tasks — Board". The same text is used as the new
    // cell's name and as its title in the metadata.
    const QString name = cell.name + u" \u2014 "_s + view.name;
    // The source cell is passed as a JSON array holding one id. The id is converted to std::string
    // because Boost.JSON has no conversion from QString.
    boost::json::array inputs;
    inputs.emplace_back(cell.id.toStdString());
    model::AnyCodableMap metadata{
        {u"widget_type"_s, model::AnyCodable(view.widgetType)},
        {u"title"_s, model::AnyCodable(name)},
        {u"input_assets"_s, model::AnyCodable(boost::json::value(std::move(inputs)))},
        {u"view"_s, model::AnyCodable(view.id)}};
    try {
        // The external id joins the source cell and the view: cell "a1" with view "list" gives
        // "a1:list". The same pair therefore gives the same external id each time. No account is
        // passed.
        auto call = api::createAsset(m_services.api, sceneId, name, u"tarvik/widget"_s,
                                     cell.id + u':' + view.id, std::nullopt, std::move(metadata));
        const model::Asset created = co_await std::move(call);
        if (!self || sceneId != m_page.sceneId())
            co_return;
        // Unlike addItemAsAsset(), this puts the created cell directly into the page's list, so it
        // has to be sure first that the page still shows the scene.
        m_page.editCells([&](std::vector<model::Asset>& cells) {
            rules::upsertEnrichedAsset(cells, created);
            return true;
        });
        showToast(view.name + u" widget added"_s, kit::ToastState::Style::Success);
    } catch (const std::exception& error) {
        if (self && sceneId == m_page.sceneId())
            showToast(u"Failed to create widget: "_s + api::describeError(error),
                      kit::ToastState::Style::Error);
    }
}

// `done` receives nullopt for success and a message for a failure, and may be left empty. Text is
// trimmed first, so "  milk " is sent as "milk". Text of spaces alone counts as success without a
// call to the server.
void ScenePageActions::quickAddTodo(const model::Asset& cell, const QString& text,
                                    std::function<void(std::optional<QString>)> done) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (done)
            done(std::nullopt); // nothing to save
        return;
    }
    model::launch(this, performQuickAddTodo(m_page.scene().id, cell, trimmed, std::move(done)),
                  u"quick-add to-do"_s);
}

QCoro::Task<void> ScenePageActions::performQuickAddTodo(QString sceneId, model::Asset cell, QString text,
                                                        std::function<void(std::optional<QString>)> done) {
    QPointer<ScenePageActions> self(this);
    // Stays empty on success. It is handed to `done` at the end in both cases, even when the page
    // has closed or changed scene, so the callback must itself guard whatever it captured.
    std::optional<QString> failure;
    try {
        auto call =
            api::runAssetAction(m_services.api, cell.id, u"todolist_add_todo"_s, std::nullopt, sceneId, text);
        co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Failed to quick-add todo: "_s, error);
        failure = u"Failed to add todo"_s;
        if (self && sceneId == m_page.sceneId())
            showToast(*failure, kit::ToastState::Style::Error);
    }
    // The row keeps its text after a failure, and empties only once the save went through.
    if (done)
        done(failure);
}

// --- item actions -------------------------------------------------------------------------------

void ScenePageActions::runWidgetItemAction(const model::Asset& cell, const model::ListWidgetItem& item,
                                           const model::ListWidgetItemAction& action) {
    // Tested before `confirm`, so an edit action that is also marked for confirmation still goes
    // straight to the form.
    if (rules::isCrudEditAction(action)) {
        // An edit opens the provider's own item form for the record, without a confirmation.
        model::launch(this, openWidgetItemEdit(m_page.scene().id, cell, item), u"widget item edit"_s);
        return;
    }
    if (action.confirm) {
        // Nothing is sent yet. Once the user agrees, runConfirmedItemAction() continues with the
        // same coroutine as an action that needs no confirmation.
        m_page.confirmItemAction(PendingItemAction{cell, item, action});
        return;
    }
    model::launch(this, performWidgetItemAction(m_page.scene().id, cell, action, item),
                  u"widget item action"_s);
}

void ScenePageActions::runConfirmedItemAction(PendingItemAction pending) {
    model::launch(this,
                  performWidgetItemAction(m_page.sceneId(), pending.asset, pending.action, pending.item),
                  u"widget item action"_s);
}

QCoro::Task<void> ScenePageActions::performWidgetItemAction(QString sceneId, model::Asset cell,
                                                            model::ListWidgetItemAction action,
                                                            model::ListWidgetItem item) {
    QPointer<ScenePageActions> self(this);
    try {
        auto call =
            api::runAssetAction(m_services.api, cell.id, action.id, item.externalId(), sceneId, std::nullopt);
        const QString jobId = co_await std::move(call);
        // The call answers with the id of a job, so the action is logged as triggered, not as
        // finished, and no success toast is shown.
        model::logInfo(u"Action '"_s + action.name + u"' triggered, job: "_s + jobId, kSource);
    } catch (const std::exception& error) {
        logFailure(u"Failed to execute action '"_s + action.name + u"': "_s, error);
        if (self && sceneId == m_page.sceneId())
            showToast(u"Failed: "_s + action.name, kit::ToastState::Style::Error);
    }
}

// Finds the provider's record behind a list item and opens its form. The provider comes from the
// cell's type; its editable types are then tried in turn, first against a fresh listing and then
// by the item's own ids. The first type that yields a record wins, so the order given by
// editableCrudTypes() decides between several.
QCoro::Task<void> ScenePageActions::openWidgetItemEdit(QString sceneId, model::Asset cell,
                                                       model::ListWidgetItem item) {
    QPointer<ScenePageActions> self(this);
    // Can be called after any of the waits: the guard is tested before the page is touched. Its
    // references are to locals and parameters of this coroutine, which live as long as it does.
    auto fail = [&](const QString& message) {
        if (self && sceneId == m_page.sceneId())
            showToast(message, kit::ToastState::Style::Error);
    };
    // A missing id and an empty one are treated alike, and both end here before anything is
    // fetched.
    if (item.externalId().value_or(QString()).isEmpty()) {
        fail(u"This item can't be edited yet"_s);
        co_return;
    }
    // The slash has to be checked because section() returns the whole string when the separator is
    // absent, and that would then be looked up as a provider id. With it, "tarvik/widget" gives
    // "tarvik".
    if (!cell.type || !cell.type->contains(u'/')) {
        fail(u"No provider found for this widget"_s);
        co_return;
    }
    const QString providerId = cell.type->section(u'/', 0, 0);
    // Read before the first wait, so it belongs to the scene the gesture was made in, and the
    // provider list and the browsing below use the same world.
    const QString worldId = m_page.scene().worldId();
    std::vector<api::Provider> providers;
    try {
        auto call = api::fetchProviders(m_services.api, worldId);
        providers = co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Failed to open CRUD edit from widget: "_s, error);
        fail(u"Failed to open edit"_s);
        co_return;
    }
    if (!self || sceneId != m_page.sceneId())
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
        // Needed on each round, since each browse is another wait during which the page may close
        // or move to another scene. It also covers a browse that failed.
        if (!self || sceneId != m_page.sceneId())
            co_return;
        itemedit::WidgetItemEditContext context;
        context.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        context.parentAssetId = cell.id;
        context.provider = *provider;
        context.assetType = candidate;
        // A listed record's own account and parent take precedence; where it has none, the cell's
        // account and the parent worked out above fill in.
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
            // Neither the listing nor the item's ids gave a record of this type, so the next type
            // is tried. Only when all of them fail does the message after the loop appear.
            continue;
        }
        m_page.openItemForm(std::move(context));
        co_return;
    }
    fail(u"Couldn't map this widget item to CRUD edit"_s);
}

// --- schedules ----------------------------------------------------------------------------------

void ScenePageActions::openScheduleTile(const QString& sceneId, const QString& jobId) {
    const auto& cells = m_page.cells();
    auto found = std::find_if(cells.begin(), cells.end(), [&](const model::Asset& a) {
        return a.type == u"tarvik/schedule"_s && a.externalId == jobId;
    });
    // Only a program schedule opens the detail route. Other schedules, a tile without a schedule
    // configuration and a job without a tile on the page all fall through to the schedule editor.
    if (found != cells.end()) {
        if (const auto schedule = found->scheduleConfig(); schedule && schedule->isProgram()) {
            m_page.pushRoute(model::AppRoute::scheduledJobDetail(sceneId, jobId));
            return;
        }
    }
    m_page.editSchedule(jobId);
}

void ScenePageActions::viewScheduleRuns(const QString& sceneId, const QString& jobId) {
    m_page.pushRoute(model::AppRoute::scheduledJobDetail(sceneId, jobId));
}

namespace {

// Writes a schedule tile's enabled state and the status shown for it; false without the tile.
bool setScheduleState(std::vector<model::Asset>& cells, const QString& jobId, bool enabled,
                      const QString& status) {
    auto* tile = rules::findCell(cells, rules::scheduleTileId(jobId));
    if (!tile)
        return false;
    // Starts from the tile's present fields, or an empty map if it has none, so that fields other
    // than the two written here are kept.
    model::AnyCodableMap fields = tile->fields.value_or(model::AnyCodableMap{});
    fields.insert_or_assign(u"enabled"_s, model::AnyCodable(enabled));
    fields.insert_or_assign(u"current_status"_s, model::AnyCodable(status));
    tile->fields = std::move(fields);
    return true;
}

} // namespace

// `enabled` is the state wanted, not the present one. The tile and the success toast change before
// the server has answered; performScheduleToggle() takes both back if the change can't be made.
void ScenePageActions::toggleSchedulePause(const QString& jobId, bool enabled) {
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        return setScheduleState(cells, jobId, enabled, enabled ? u"unknown"_s : u"paused"_s);
    });
    showToast(enabled ? u"Schedule resumed"_s : u"Schedule paused"_s, kit::ToastState::Style::Success);
    model::launch(this, performScheduleToggle(m_page.sceneId(), jobId, enabled), u"schedule pause"_s);
}

QCoro::Task<void> ScenePageActions::performScheduleToggle(QString sceneId, QString jobId, bool enabled) {
    QPointer<ScenePageActions> self(this);
    // QCoro runs a task at once up to its first wait, so the page is still there in the branch
    // without a token and `self` needs no test. After the wait below it does.
    const auto token = m_services.auth.currentToken();
    if (!token) {
        // Nothing was sent: the change is taken back and said so, never left as a success.
        if (sceneId == m_page.sceneId())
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
        if (self && sceneId == m_page.sceneId())
            revertSchedulePause(jobId, enabled);
        logFailure(u"Failed to toggle schedule pause: "_s, error);
    }
}

// Takes the state that was asked for and writes its opposite. After a failed pause, `enabled` is
// false, so the tile goes back to enabled with the status "unknown"; after a failed resume it
// becomes disabled and "paused".
void ScenePageActions::revertSchedulePause(const QString& jobId, bool enabled) {
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        return setScheduleState(cells, jobId, !enabled, enabled ? u"paused"_s : u"unknown"_s);
    });
    showToast(u"Failed to update schedule"_s, kit::ToastState::Style::Error);
}

void ScenePageActions::deleteSchedule(const QString& jobId) {
    const QString tile = rules::scheduleTileId(jobId);
    // The tile leaves the page at once. It is marked to be kept off only if it was there to
    // remove, while the page is told of the deleted schedule in either case.
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        if (!rules::removeCells(cells, tile))
            return false;
        m_page.keepCellOff(tile);
        return true;
    });
    m_page.scheduleDeleted(jobId);
    model::launch(this, performScheduleDelete(m_page.sceneId(), jobId), u"schedule delete"_s);
}

QCoro::Task<void> ScenePageActions::performScheduleDelete(QString sceneId, QString jobId) {
    QPointer<ScenePageActions> self(this);
    const auto token = m_services.auth.currentToken();
    // Failures are carried in a variable because C++ doesn't allow co_await inside a catch
    // handler, and the reload below has to be awaited after a failure as well as after a success.
    // Being signed out takes the same path.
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
        m_page.letCellBack(rules::scheduleTileId(jobId));
    // Comes after letCellBack(), so that after a failure the reload is free to show the tile
    // again. It runs for both outcomes, and the toast follows it, when the page's list is up to
    // date.
    co_await m_page.reloadScene(sceneId);
    // The reload was a further wait, so the object and the scene both have to be checked again.
    if (!self || sceneId != m_page.sceneId())
        co_return;
    if (!failure) {
        showToast(u"Schedule deleted"_s, kit::ToastState::Style::Success);
        co_return;
    }
    showToast(u"Failed to delete schedule"_s, kit::ToastState::Style::Error);
    model::logError(u"Failed to delete schedule: "_s + *failure, std::nullopt, kSource);
}

// --- removing, deleting, moving -----------------------------------------------------------------

void ScenePageActions::removeAssetFromScene(const model::Asset& cell) {
    // Tied to the store: the removal finishes even when the page closes meanwhile.
    model::launch(&m_services.store, performRemoveAsset(m_page.scene().id, cell), u"cell removal"_s);
}

// The server comes first, then the store, then the page, each only if the deletion went through.
// This task can outlast the page, so the references to the store and the API are taken before the
// first wait and no member is read until `self` has been tested.
QCoro::Task<void> ScenePageActions::performRemoveAsset(QString sceneId, model::Asset cell) {
    QPointer<ScenePageActions> self(this);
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
    // Done before the test of the page: the store drops the cell even when the page has closed or
    // shows another scene.
    if (!failed)
        store.removeAsset(cell.id, sceneId);
    if (!self || sceneId != m_page.sceneId())
        co_return;
    if (failed) {
        // The cell is still in the scene: it stays on the page, and the page says so.
        showToast(u"Failed to remove "_s + cell.name, kit::ToastState::Style::Error);
        co_return;
    }
    m_page.editCells([&](std::vector<model::Asset>& cells) { return rules::removeCells(cells, cell.id); });
}

void ScenePageActions::requestDeleteAsset(const model::Asset& cell) {
    m_page.confirmDelete(cell);
}

// Carries out a confirmed deletion. Unlike a removal from the scene, the cell disappears before
// the server has answered, and keepCellOff() holds it back until a failure lifts that again.
void ScenePageActions::deleteForGood(const model::Asset& cell) {
    m_page.editCells([&](std::vector<model::Asset>& cells) {
        rules::removeCells(cells, cell.id);
        return true;
    });
    m_page.keepCellOff(cell.id);
    model::launch(this, hardDeleteAsset(m_page.sceneId(), m_page.scene().worldId(), cell), u"cell delete"_s);
}

QCoro::Task<void> ScenePageActions::hardDeleteAsset(QString sceneId, QString worldId, model::Asset cell) {
    QPointer<ScenePageActions> self(this);
    try {
        // The call names the world and the cell but no scene, as the deletion isn't limited to
        // this scene. Success needs no further step, since the page dropped the cell beforehand.
        auto call = api::deleteOrgAsset(m_services.api, worldId, cell.id);
        co_await std::move(call);
    } catch (const std::exception& error) {
        logFailure(u"Hard delete failed for "_s + cell.id + u": "_s, error);
        // The failure is logged before this test, so it is recorded even when no page is left to
        // show it.
        if (!self || sceneId != m_page.sceneId())
            co_return;
        m_page.letCellBack(cell.id); // still there: the next load may bring it back
        showToast(u"Failed to delete "_s + cell.name, kit::ToastState::Style::Error);
    }
}

void ScenePageActions::transferAsset(const model::Asset& cell, const QString& targetSceneId,
                                     api::AssetTransferMode mode) {
    model::launch(this, performTransfer(m_page.scene().id, cell, targetSceneId, mode), u"cell transfer"_s);
}

QCoro::Task<void> ScenePageActions::performTransfer(QString sceneId, model::Asset cell, QString targetSceneId,
                                                    api::AssetTransferMode mode) {
    QPointer<ScenePageActions> self(this);
    const bool move = mode == api::AssetTransferMode::move;
    try {
        auto call = m_services.store.transferAsset(cell, sceneId, targetSceneId, mode);
        co_await std::move(call);
    } catch (const std::exception& error) {
        if (self && sceneId == m_page.sceneId())
            showToast(u"Couldn't "_s + (move ? u"move"_s : u"copy"_s) + u" widget"_s,
                      kit::ToastState::Style::Error);
        logFailure(u"Failed to "_s + (move ? u"move"_s : u"copy"_s) + u" asset: "_s, error);
        co_return;
    }
    if (!self || sceneId != m_page.sceneId())
        co_return;
    // A copy leaves this scene's cells as they are; only a move takes the cell off the page, and
    // only after the store has completed the transfer.
    if (move)
        m_page.editCells(
            [&](std::vector<model::Asset>& cells) { return rules::removeCells(cells, cell.id); });
    // The target's name is used when the store holds that scene, as in "Moved to Garden";
    // otherwise the toast reads "Moved to scene".
    const auto target = m_services.store.scene(targetSceneId);
    showToast((move ? u"Moved"_s : u"Copied"_s) + u" to "_s + (target ? target->name : u"scene"_s),
              kit::ToastState::Style::Success);
}

void ScenePageActions::requestTransfer(const model::Asset& cell, api::AssetTransferMode mode) {
    m_page.openTransferSheet(cell, mode);
}

void ScenePageActions::moveAssetToLayer(const model::Asset& cell, const std::optional<QString>& layer) {
    // The store's task: it finishes even when the page closes meanwhile, and the page follows the
    // store's copy of the cell.
    auto& store = m_services.store;
    model::launch(&store, performLayerMove(store, m_page.scene().id, cell, layer), u"layer move"_s);
}

// Works only with its parameters and uses no member, because the page may close while it waits.
// The store can be a reference, since the task is launched on the store itself.
QCoro::Task<void> ScenePageActions::performLayerMove(store::DataStore& store, QString sceneId,
                                                     model::Asset cell, std::optional<QString> layer) {
    try {
        auto call = store.setAssetLayer(std::move(cell), std::move(sceneId), std::move(layer));
        co_await std::move(call);
    } catch (const std::exception&) {
        // Dropped: the cell stays where the store has it.
    }
}

void ScenePageActions::dropCell(const QString& assetId, const QString& layer) {
    // An empty layer id stands for a drop outside the layers and becomes nullopt, which asks for
    // the cell to have no layer.
    const auto target = layer.isEmpty() ? std::nullopt : std::optional<QString>(layer);
    // The rule decides from the groups the page shows now whether the drop moves anything. Without
    // a cell from it, nothing is sent.
    if (const auto cell = rules::cellToMoveOnDrop(m_page.snapshot(), assetId, target))
        moveAssetToLayer(*cell, target);
}

// Makes no call to the server and doesn't edit the page's cells itself, unlike
// removeAssetFromScene(), which does both.
void ScenePageActions::assetBrowserRemoved(const model::Asset& cell) {
    // The browser removed the cell on the server: the store drops it from the scene it holds, and
    // the page follows the store.
    m_services.store.removeAsset(cell.id, m_page.scene().id);
}

} // namespace tarvik::scene
