/*
 * Turns one cell into what its detail sheet draws (title, layout, list navigation, toolbar and
 * menu) and carries out the taps on them. A new context opens a cell, while the same context with
 * newer data only refreshes it; both go through setShown(), which emits the changes and rebuilds
 * the menu. A toolbar tap goes to the page, to a confirmation or to a server run, whose coroutine
 * reports back through finishRun(). Edits, removals and layer changes are only requested from the
 * host, and only when it offers the callback.
 */
#include "cells/detail/WidgetDetailSheetModel.h"

#include "api/APIError.h"
#include "api/content/SceneAssetCalls.h"
#include "api/endpoints/CellFacts.h"
#include "cells/Logging.h"
#include "cells/badges/WidgetBadge.h"
#include "cells/code/WidgetCodeSource.h"
#include "cells/menu/CellMenuActions.h"
#include "kit/sheet/CloseThenRun.h"
#include "model/assets/WidgetData.h"
#include "model/async/Launch.h"
#include "model/widgets/DocumentWidgetData.h"
#include "model/widgets/ListWidgetData.h"
#include "model/widgets/Scene3DWidgetData.h"
#include "model/widgets/WebWidgetData.h"
#include "store/DataStore.h"
#include "widgets/common/Pasteboard.h"
#include "widgets/web/stores/TranslationStore.h"
#include "widgets/web/widget/CellChromeHost.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

const QString noteType = u"tarvik/note"_s;
const QString todoListType = u"tarvik/todolist"_s;

QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

QVariantMap itemMap(const CellToolbarItem& item, const std::optional<QString>& running) {
    // An empty `running` equals no id, so without a run no item is marked. The running item is
    // also shown disabled, which keeps it from being tapped twice.
    const bool isRunning = running == item.id();
    return {{u"id"_s, item.id()},
            {u"source"_s, item.source == CellToolbarItem::Source::page ? u"page"_s : u"cell"_s},
            {u"actionId"_s, item.actionId},
            {u"title"_s, item.title},
            {u"icon"_s, optionalText(item.icon)},
            {u"disabled"_s, item.disabled || isRunning},
            {u"running"_s, isRunning},
            {u"destructive"_s, item.destructive}};
}

QVariantList itemMaps(const std::vector<CellToolbarItem>& items, const std::optional<QString>& running) {
    QVariantList list;
    list.reserve(qsizetype(items.size()));
    for (const auto& item : items)
        list.append(itemMap(item, running));
    return list;
}

// Runs one cell action on the server. It can outlive the sheet, so the texts come by value and the
// sheet and the owner come as guarded pointers, which are tested again after the wait.
QCoro::Task<void> runAction(QPointer<WidgetDetailSheetModel> sheet, QPointer<QObject> owner,
                            api::APIService* api, QString assetId, QString actionId, QString sceneId,
                            QString title, std::function<void(const QString&)> report) {
    std::optional<QString> failure;
    try {
        // A missing service is thrown like a failed request, so the user gets a message for it by
        // the same path.
        if (!api)
            throw api::APIError::invalidURL();
        auto call = api::runAssetAction(*api, assetId, actionId, std::nullopt, sceneId, std::nullopt);
        co_await std::move(call);
    } catch (const std::exception& error) {
        failure = title + u": "_s + api::describeError(error);
    }
    // The task's owner gone (the program is ending): the page that would show the failure is gone too.
    if (!owner)
        co_return;
    // A failure is told in one place: here when the sheet is gone, otherwise by finishRun(). A
    // success after closing passes without a word.
    if (failure && !sheet && report)
        report(*failure); // the sheet closed meanwhile: its page shows it
    // Called on success too, because it also clears the running mark that blocks the next run.
    if (sheet)
        sheet->finishRun(failure);
}

} // namespace

// The form in which QML gets a list item. A missing optional text becomes an invalid variant
// (undefined in QML), while the badge, details and actions keys are left out altogether when the
// item has none.
QVariantMap listItemMap(const model::ListWidgetItem& item, model::TKDate now) {
    QVariantMap map{{u"id"_s, item.id()},
                    {u"title"_s, item.title()},
                    {u"url"_s, optionalText(item.url())},
                    {u"externalId"_s, optionalText(item.externalId())},
                    {u"content"_s, optionalText(item.content())}};
    if (item.badge) {
        const auto& b = *item.badge;
        // `display` is the text to draw: a badge with a date shows the relative time in place of
        // its own text.
        map.insert(u"badge"_s,
                   QVariantMap{{u"text"_s, b.text},
                               {u"textSmall"_s, optionalText(b.textSmall)},
                               {u"color"_s, optionalText(b.color)},
                               {u"icon"_s, optionalText(b.icon)},
                               {u"date"_s, optionalText(b.date)},
                               {u"display"_s, b.date ? model::relativeTimeText(*b.date) : b.text}});
        // Drawn as the tiles draw a badge, at the medium size.
        map.insert(u"badgeLook"_s, widgetBadgeLook(b, model::WidgetSize::medium, now).toMap());
    }
    if (item.details) {
        QVariantList rows;
        for (const auto& pair : *item.details)
            rows.append(
                QVariantMap{{u"id"_s, pair.id()}, {u"key"_s, pair.key()}, {u"value"_s, pair.displayValue()}});
        map.insert(u"details"_s, rows);
    }
    if (item.actions) {
        QVariantList actions;
        for (const auto& action : *item.actions)
            actions.append(QVariantMap{{u"id"_s, action.id},
                                       {u"name"_s, action.name},
                                       {u"icon"_s, action.icon},
                                       {u"destructive"_s, action.destructive.value_or(false)}});
        map.insert(u"actions"_s, actions);
    }
    return map;
}

WidgetDetailSheetModel::WidgetDetailSheetModel(CellSheetServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    // The host announces the page items of different cells through this one signal, so the handler
    // lets only this sheet's cell through.
    if (m_services.chrome)
        m_pageItems = connect(m_services.chrome, &widgets::web::CellChromeHost::pageItemsChanged, this,
                              [this](const QString& cellId) {
                                  if (m_context && cellId == m_context->asset.id)
                                      Q_EMIT toolbarChanged();
                              });
    // A new store revision may have nothing to do with this cell; the slot compares keys first and
    // leaves the menu alone when nothing it depends on changed.
    if (m_services.store)
        connect(m_services.store, &store::DataStore::revisionChanged, this,
                &WidgetDetailSheetModel::rebuildMenuIfChanged);
    if (auto* translation = widgets::web::TranslationStore::shared())
        connect(translation, &widgets::web::TranslationStore::changed, this,
                &WidgetDetailSheetModel::rebuildMenuIfChanged);
    // Without an owner from outside the sheet is its own, and a run that ends after the sheet is
    // gone then stops without a report.
    if (!m_services.taskOwner)
        m_services.taskOwner = this;
}

WidgetDetailSheetModel::~WidgetDetailSheetModel() = default;

void WidgetDetailSheetModel::setSceneId(const QString& sceneId) {
    if (sceneId == m_sceneId)
        return;
    m_sceneId = sceneId;
    Q_EMIT sceneIdChanged();
    // The scene can arrive after the context; the notice was held back until then and goes out
    // now.
    sendOpenNotice();
    // The key holds the scene's layers but not its id, so two scenes with equal layers would look
    // the same. Dropping it forces a rebuild.
    m_menuKey.reset();
    rebuildMenuIfChanged();
}

void WidgetDetailSheetModel::setOfferedCallbacks(const QStringList& offered) {
    if (offered == m_offered)
        return;
    m_offered = offered;
    Q_EMIT offeredCallbacksChanged();
    // tapToEdit() depends on whether "editAsset" is offered, so the layout can change with the
    // callbacks.
    Q_EMIT layoutChanged();
    m_menuKey.reset(); // other callbacks: other entries
    rebuildMenuIfChanged();
}

void WidgetDetailSheetModel::setContext(const QVariant& context) {
    const QVariantMap map = context.toMap();
    const auto shown = map.value(u"asset"_s).value<widgets::WidgetAsset>();
    if (!shown.valid())
        return;
    const QString id = map.value(u"id"_s).toString();
    // The same opening id means newer data for a sheet that is already open: the navigation path
    // and a pending confirmation stay, and only the cell is refreshed.
    if (m_context && m_context->id == id) {
        refresh(*shown.asset());
        return;
    }
    WidgetDetailContext opening{id, *shown.asset(), std::nullopt, map.value(u"autoFocus"_s).toBool()};
    m_context = std::move(opening);
    if (const QVariant itemId = map.value(u"itemId"_s); itemId.isValid() && !itemId.isNull())
        m_context->item = findItem(itemId.toString());
    open(*m_context);
}

void WidgetDetailSheetModel::open(WidgetDetailContext context) {
    // The parameter is a copy, so setContext() can pass *m_context itself and have it moved back
    // in here.
    m_context = std::move(context);
    m_navPath.clear();
    m_confirming.reset();
    setShown(m_context->asset);
    Q_EMIT navigationChanged();
    Q_EMIT confirmationChanged();
    // setShown() returns early for an equal cell and may also have sent the notice already;
    // m_noticedCellId stops the repeat.
    sendOpenNotice();
}

void WidgetDetailSheetModel::refresh(const model::Asset& live) {
    if (!m_context)
        return;
    const model::Asset* liveCopy = &live;
    // The match is by id: when `live` is another cell, the copy from the opening is shown again.
    // m_context keeps that first copy; only the shown cell moves on.
    const WidgetDetailContext refreshed = m_context->withLiveAsset(std::span(liveCopy, 1));
    setShown(refreshed.asset);
}

void WidgetDetailSheetModel::setShown(const model::Asset& asset) {
    // An equal cell ends here without a signal, so a refresh with unchanged data does not disturb
    // the sheet.
    if (m_asset.valid() && *m_asset.asset() == asset && m_asset.id() == asset.id)
        return;
    // Worked out before m_asset is replaced, as the old id is gone afterwards.
    const bool newCell = !m_asset.valid() || m_asset.id() != asset.id;
    // The new cell is in place before the first signal, because the listeners read it back through
    // the getters.
    m_asset = widgets::WidgetAsset(asset);
    Q_EMIT assetChanged();
    rebuildMenuIfChanged();
    Q_EMIT layoutChanged();
    Q_EMIT toolbarChanged();
    if (newCell)
        sendOpenNotice();
}

void WidgetDetailSheetModel::sendOpenNotice() {
    // The notice needs a cell, a scene and the API. Context and scene can be set in either order,
    // and whichever comes last gets past this test.
    if (!m_context || m_sceneId.isEmpty() || !m_services.api)
        return;
    const QString cellId = m_asset.id();
    if (m_noticedCellId == cellId)
        return;
    // Marked before the request goes out, so a notice that fails is not sent again while the same
    // cell stays open.
    m_noticedCellId = cellId;
    model::launch(this, api::openCell(*m_services.api, m_sceneId, cellId), u"open-cell notice"_s);
}

std::optional<model::ListWidgetItem> WidgetDetailSheetModel::findItem(const QString& itemId) const {
    // On the very first opening nothing is shown yet, so the copy in the context is searched.
    const model::Asset* asset = m_asset.valid() ? m_asset.asset() : (m_context ? &m_context->asset : nullptr);
    if (!asset || !asset->widgetData)
        return std::nullopt;
    const auto* list = asset->widgetData->as<model::ListWidgetData>();
    if (!list)
        return std::nullopt;
    for (const auto& item : list->items)
        if (item.id() == itemId)
            return item;
    return std::nullopt;
}

// The item whose page is on screen: the last one navigated to, else the one the sheet was opened
// on, else null for the cell itself. The pointer leads into m_navPath or m_context and holds only
// until these change.
const model::ListWidgetItem* WidgetDetailSheetModel::currentListItem() const {
    if (!m_navPath.empty())
        return &m_navPath.back();
    if (m_context && m_context->item)
        return &*m_context->item;
    return nullptr;
}

QVariant WidgetDetailSheetModel::currentItem() const {
    const auto* item = currentListItem();
    return item ? QVariant(listItemMap(*item, model::TKDate::systemNow())) : QVariant();
}

bool WidgetDetailSheetModel::fullBleed() const {
    // The page of a list item is never full bleed, whatever its cell is.
    if (currentListItem() || !m_asset.valid())
        return false;
    const model::Asset& asset = *m_asset.asset();
    if (asset.widgetData &&
        (asset.widgetData->is<model::Scene3DWidgetData>() || asset.widgetData->is<model::WebWidgetData>()))
        return true;
    return asset.type == noteType;
}

bool WidgetDetailSheetModel::showsNoteEditor() const {
    if (!fullBleed())
        return false;
    const model::Asset& asset = *m_asset.asset();
    // A note that carries web data is full bleed as well, but is drawn as a web page and not in
    // the editor.
    return asset.type == noteType && !(asset.widgetData && asset.widgetData->is<model::WebWidgetData>());
}

bool WidgetDetailSheetModel::tapToEdit() const {
    if (!m_asset.valid() || fullBleed() || !offers(u"editAsset"_s))
        return false;
    const auto& type = m_asset.asset()->type;
    return type == noteType || type == todoListType;
}

bool WidgetDetailSheetModel::drawsDocument() const {
    const model::Asset* asset = m_asset.asset();
    // The note editor takes the place of the document, so the two are never drawn together.
    if (!asset || !asset->widgetData || showsNoteEditor())
        return false;
    const auto* document = asset->widgetData->as<model::DocumentWidgetData>();
    return document && document->content && !document->content->isEmpty();
}

QString WidgetDetailSheetModel::contentTitle() const {
    if (!m_asset.valid())
        return {};
    const model::Asset& asset = *m_asset.asset();
    // A hidden title wins over both the document's title and the cell's name.
    if (asset.viewConfig && asset.viewConfig->hideTitle.value_or(false))
        return {};
    if (asset.widgetData)
        if (const auto* document = asset.widgetData->as<model::DocumentWidgetData>();
            document && document->title && !document->title->isEmpty())
            return *document->title;
    return asset.name;
}

// An open list item shows its own title even when the cell hides its title, since hideTitle is
// read only in contentTitle().
QString WidgetDetailSheetModel::headerTitle() const {
    if (const auto* item = currentListItem())
        return item->title();
    return contentTitle();
}

std::vector<CellToolbarItem> WidgetDetailSheetModel::cellItems() const {
    std::vector<CellToolbarItem> items;
    if (!m_asset.valid())
        return items;
    for (const auto& action : m_asset.asset()->toolbarActions)
        items.push_back(CellToolbarItem::fromAction(action));
    return items;
}

// The page's items come first, then the cell's own. The order matters beyond drawing:
// tapToolbarItem() takes the first item with the tapped id.
std::vector<CellToolbarItem> WidgetDetailSheetModel::allItems() const {
    std::vector<CellToolbarItem> items;
    if (m_services.chrome && m_asset.valid())
        items = parsePageToolbar(m_services.chrome->pageItems(m_asset.id()));
    for (auto& item : cellItems())
        items.push_back(std::move(item));
    return items;
}

QVariantList WidgetDetailSheetModel::cellToolbarItems() const {
    return itemMaps(cellItems(), m_running);
}

QVariantList WidgetDetailSheetModel::toolbarItems() const {
    return itemMaps(allItems(), m_running);
}

// An invalid variant means there is nothing to confirm. Otherwise `title` is the question and
// `button` repeats the title of the tapped item.
QVariant WidgetDetailSheetModel::confirmation() const {
    if (!m_confirming)
        return {};
    return QVariantMap{{u"title"_s, m_confirming->confirm.value_or(QString())},
                       {u"button"_s, m_confirming->title},
                       {u"destructive"_s, m_confirming->destructive}};
}

void WidgetDetailSheetModel::openItem(const QString& itemId) {
    // Only the cell's own list is searched, also when an item page is already open; an unknown id
    // does nothing.
    auto item = findItem(itemId);
    if (!item)
        return;
    // The path holds copies, so an open item page stays as it is when a refresh changes or drops
    // the item in the list.
    m_navPath.push_back(std::move(*item));
    Q_EMIT navigationChanged();
    Q_EMIT layoutChanged();
}

void WidgetDetailSheetModel::goBack() {
    // Only items opened by navigation are taken off. The item the sheet was opened on is not in
    // the path and stays.
    if (m_navPath.empty())
        return;
    m_navPath.pop_back();
    Q_EMIT navigationChanged();
    Q_EMIT layoutChanged();
}

void WidgetDetailSheetModel::tapToolbarItem(const QString& id) {
    // Gathered afresh, as the page or the cell may have changed its items since the toolbar was
    // drawn; an id that is gone does nothing.
    const auto items = allItems();
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id() == id; });
    if (found == items.end() || found->disabled || m_running == found->id())
        return;
    const CellToolbarItem& item = *found;
    // Page items are handed to the page at once: they get no confirmation and no running mark
    // here.
    if (item.source == CellToolbarItem::Source::page) {
        std::optional<QString> text;
        // The clipboard is read only for an item that asks for its text.
        if (item.wantsClipboardText && m_services.clipboardText)
            text = m_services.clipboardText();
        if (m_services.chrome)
            m_services.chrome->sendToolbarAction(item.actionId, text, m_asset.id());
        return;
    }
    if (item.confirm) {
        // Kept as a copy, so the question stays the same even if the toolbar changes while it is
        // open.
        m_confirming = item;
        Q_EMIT confirmationChanged();
        return;
    }
    runToolbarItem(item);
}

void WidgetDetailSheetModel::confirmToolbarItem() {
    if (!m_confirming)
        return;
    // Taken out before the run starts, so a second confirmation finds nothing and cannot start the
    // action again.
    const CellToolbarItem item = *std::exchange(m_confirming, std::nullopt);
    Q_EMIT confirmationChanged();
    runToolbarItem(item);
}

void WidgetDetailSheetModel::cancelConfirmation() {
    if (!m_confirming)
        return;
    m_confirming.reset();
    Q_EMIT confirmationChanged();
}

void WidgetDetailSheetModel::dismissFailure() {
    if (!m_failure)
        return;
    m_failure.reset();
    Q_EMIT toolbarFailureChanged();
}

void WidgetDetailSheetModel::runToolbarItem(const CellToolbarItem& item) {
    if (m_running || !m_asset.valid())
        return; // one run at a time per sheet
    // Set until finishRun() clears it; the toolbar maps compare their ids with it to mark the item
    // as running.
    m_running = item.id();
    Q_EMIT toolbarChanged();
    // An owner that outlives the sheet lets the run finish after closing, and a failure then goes
    // to lateFailure.
    QObject* owner = m_services.taskOwner ? m_services.taskOwner : this;
    model::launch(owner,
                  runAction(QPointer(this), QPointer(owner), m_services.api, m_asset.id(), item.actionId,
                            m_sceneId, item.title, m_services.lateFailure),
                  u"cell action"_s);
}

void WidgetDetailSheetModel::finishRun(const std::optional<QString>& failure) {
    // A success leaves an earlier failure on show; only dismissFailure() takes it away.
    if (failure) {
        m_failure = *failure;
        Q_EMIT toolbarFailureChanged();
    }
    m_running.reset();
    Q_EMIT toolbarChanged();
}

// Gathers what the menu depends on into a key and builds the entries only when that key differs
// from the last one. Callers whose change the key does not hold, such as other callbacks or
// another scene, reset m_menuKey first.
void WidgetDetailSheetModel::rebuildMenuIfChanged() {
    if (!m_asset.valid())
        return;
    WidgetMenuKey key;
    key.asset = *m_asset.asset();
    // Without a store or a scene the layers stay empty, and the menu is built without choices.
    if (m_services.store && !m_sceneId.isEmpty())
        key.layers = {m_services.store->layerDestinations(m_sceneId), m_services.store->layers(m_sceneId)};
    // Other cells keep the default state, so a change of translation does not rebuild their menu.
    if (key.asset.isWebView())
        key.translation = translateMenuState(key.asset.id, widgets::web::TranslationStore::shared());
    if (m_menuKey && *m_menuKey == key)
        return; // an open menu stays as it was
    WidgetMenuInput input;
    input.asset = key.asset;
    input.surface = WidgetMenuInput::Surface::sheet;
    input.layerChoices = key.layers;
    input.translation = key.translation;
    input.hasWidgetCode = hasWidgetCode(key.asset);
    // The time is not part of the key, so its passing alone does not rebuild the menu.
    input.now = model::TKDate::systemNow();
    input.offered << u"share"_s; // the sheet presents the share sheet itself
    // These entries end in a callback of the host, so each is offered only when the host takes it.
    for (const char* name : {"editAsset", "deleteAsset", "removeAsset", "setAssetLayer"})
        if (offers(QLatin1String(name)))
            input.offered << QLatin1String(name);
    input.offered << u"share"_s; // the sheet presents the share sheet itself
    input.hasWidgetCode = widgetCodeSource(key.asset).has_value();
    // The key is moved only now, after the input has copied its cell, layers and translation.
    m_menuKey = std::move(key);
    QVariantList menu;
    for (const auto& entry : widgetMenuEntries(input))
        menu.append(entry.toMap());
    m_menu = std::move(menu);
    ++m_menuBuilds;
    Q_EMIT cellMenuChanged();
}

void WidgetDetailSheetModel::chooseMenuEntry(const QString& actionText, const QVariant& value) {
    const auto action = cellActionFromText(actionText);
    // A text that names no known action is ignored, like a tap before a cell is shown.
    if (!m_asset.valid() || !action)
        return;
    // Four kinds of entry: those that open a further sheet over this one, those that close this
    // sheet first, the layer change, which leaves it open, and the rest, which run directly.
    switch (*action) {
    case CellAction::Facts:
    case CellAction::History:
    case CellAction::Share:
    case CellAction::Code:
        m_presentedSheet = actionText;
        Q_EMIT presentedSheetChanged();
        break;
    case CellAction::EditAsset:
    case CellAction::DeleteAsset:
    case CellAction::RemoveAsset:
        closeThenRun(*action);
        break;
    case CellAction::SetAssetLayer:
        setAssetLayer(value);
        break;
    default:
        runCellMenuEntry(m_services, *m_asset.asset(), *action, value);
    }
}

void WidgetDetailSheetModel::dismissPresentedSheet() {
    if (m_presentedSheet.isEmpty())
        return;
    m_presentedSheet.clear();
    Q_EMIT presentedSheetChanged();
}

void WidgetDetailSheetModel::reportChromeInsets(double width, double height) {
    if (!m_services.chrome || !m_asset.valid())
        return;
    // The height goes before the width here, the reverse of this method's own parameters. Both are
    // rounded to whole numbers: 320.4 by 43.6 is passed as 44, 320.
    m_services.chrome->setInsets(m_asset.id(), std::round(height), std::round(width));
}

void WidgetDetailSheetModel::closeSheet() {
    Q_EMIT closeRequested();
}

void WidgetDetailSheetModel::closeThenRun(CellAction action) {
    // Tested before closing, so the sheet does not close for an action the host would not carry
    // out.
    if (!m_asset.valid() || !offers(cellActionText(action)))
        return;
    // The host runs the callback the action names.
    const auto cellCallback = [this, action](const QString& assetId) {
        Q_EMIT callbackRequested(action, assetId);
    };
    // The same callback fills all three places, because the captured action already tells the host
    // which one was chosen.
    closeSheetThenRun(this, action, m_asset.id(), [this] { Q_EMIT closeRequested(); },
                      {cellCallback, cellCallback, cellCallback});
}

void WidgetDetailSheetModel::itemAction(const QString& itemId, const QString& actionId) {
    if (!m_asset.valid() || !offers(u"itemAction"_s))
        return;
    Q_EMIT itemActionRequested(m_asset.id(), itemId, actionId);
}

void WidgetDetailSheetModel::addItemAsAsset(const QString& itemId) {
    if (!m_asset.valid() || !offers(u"addItemAsAsset"_s))
        return;
    // The item on screen is preferred: it is a copy and may no longer be in the cell's list. For
    // example, an item page opened before a refresh dropped that item can still be added.
    const auto* current = currentListItem();
    std::optional<model::ListWidgetItem> item =
        current && current->id() == itemId ? std::optional(*current) : findItem(itemId);
    if (!item)
        return;
    Q_EMIT addItemAsAssetRequested(m_asset.id(), item->id(), item->title(), optionalText(item->externalId()),
                                   optionalText(item->url()));
}

void WidgetDetailSheetModel::setAssetLayer(const QVariant& layer) {
    // The layer value is passed on unread; its meaning is left to the host.
    if (!m_asset.valid() || !offers(u"setAssetLayer"_s))
        return;
    Q_EMIT setAssetLayerRequested(m_asset.id(), layer);
}

} // namespace tarvik::cells
