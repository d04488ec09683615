/*
 * Builds the view models of the cell sheets and passes menu entries and file drops on to the code
 * that runs them. Nearly all of it starts from services(), which copies the installed services and
 * fills some gaps with fallbacks. The queues for note saves and code saves are made on first use
 * and shared by the sheets, so they outlive a single sheet; install() drops both. A model made
 * here gets the QML item as its parent and is deleted with it.
 */
#include "cells/detail/CellSheets.h"

#include "api/APIService.h"
#include "cells/Logging.h"
#include "cells/edit/WidgetEditRules.h"
#include "cells/menu/CellMenuActions.h"
#include "cells/note/NoteDrop.h"
#include "cells/note/NoteSaveQueue.h"
#include "model/assets/AssetTypeRegistry.h"
#include "services/LoggingService.h"
#include "store/DataStore.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/web/widget/CellChromeHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

// Key is private, so outside code cannot construct the class, and the QML engine has to go through
// create().
CellSheets::CellSheets(Key) {}

CellSheets& CellSheets::instance() {
    // Made on the first call and never deleted, so the reference stays valid until the process
    // ends, whatever the order of shutdown.
    static auto* sheets = new CellSheets(Key{});
    return *sheets;
}

CellSheets* CellSheets::create(QQmlEngine*, QJSEngine*) {
    auto* sheets = &instance();
    // Without this the engine would own the object create() returns and delete it with itself,
    // while instance() still hands it out.
    QQmlEngine::setObjectOwnership(sheets, QQmlEngine::CppOwnership);
    return sheets;
}

void CellSheets::install(std::optional<CellSheetServices> services) {
    // Only later calls see the new set: a detail sheet made earlier keeps the copy it was given.
    // With nothing installed, services() starts from an empty set.
    m_services = std::move(services);
    // New saves go to queues on the new services.
    m_noteSaves.reset();
    m_codeSaves.reset();
}

void CellSheets::setNotePage(const QUrl& page) {
    if (page == m_notePage)
        return;
    m_notePage = page;
    Q_EMIT notePageChanged();
}

NoteSaveQueue& CellSheets::noteSaves() {
    // The queue takes the services as they are at this first call and keeps them until install()
    // drops it.
    if (!m_noteSaves) {
        const CellSheetServices s = services();
        NoteSaveQueue::Services queue;
        queue.api = s.api;
        queue.store = s.store;
        queue.notices = s.notes;
        queue.clock = s.clock;
        queue.draftFolder = s.noteDraftFolder;
        queue.logError = [](const QString& message) {
            // The logger is looked up at each error and not captured, so one set up after the
            // queue was made is still used.
            if (auto* log = services::LoggingService::shared())
                log->error(message, std::nullopt, u"NoteEditorSheet"_s);
            else
                qCWarning(lcCells).noquote() << message;
        };
        m_noteSaves = std::make_unique<NoteSaveQueue>(std::move(queue));
    }
    return *m_noteSaves;
}

NoteEditorModel* CellSheets::makeNoteEditor(QObject* owner) {
    const CellSheetServices s = services();
    NoteEditorServices note;
    // Editors and file drops share this one queue, so both kinds of note change pass through the
    // same place.
    note.saves = &noteSaves();
    note.uploads = s.uploads;
    note.api = s.api;
    note.clock = s.clock;
    note.taskOwner = s.taskOwner;
    return new NoteEditorModel(std::move(note), owner);
}

CellSheetServices CellSheets::services() const {
    // The fallbacks go into a copy, so m_services keeps its gaps and they are worked out again at
    // each call.
    CellSheetServices s = m_services.value_or(CellSheetServices{});
    if (!s.chrome)
        s.chrome = &widgets::web::CellChromeHost::shared();
    if (!s.clipboardText)
        s.clipboardText = []() -> std::optional<QString> {
            const auto* clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                return std::nullopt;
            const QString text = clipboard->text();
            // A null text counts as no text; a text that is empty but not null is passed on as an
            // empty string.
            return text.isNull() ? std::nullopt : std::optional(text);
        };
    // This object lives as long as the process, so work it owns can outlast the sheet that began
    // it. The cast is needed because the method is const and an owner is a plain QObject pointer.
    if (!s.taskOwner)
        s.taskOwner = const_cast<CellSheets*>(this);
    // With no handler installed, a failure that comes after its sheet closed is emitted as this
    // object's own signal.
    if (!s.lateFailure)
        s.lateFailure = [self = const_cast<CellSheets*>(this)](const QString& text) {
            Q_EMIT self->lateFailure(text);
        };
    return s;
}

WidgetDetailSheetModel* CellSheets::makeDetailSheet(QObject* owner) {
    return new WidgetDetailSheetModel(services(), owner);
}

WidgetEditSheetModel* CellSheets::makeEditSheet(QObject* owner) {
    const CellSheetServices s = services();
    return new WidgetEditSheetModel(s.api, s.store, owner, s.heldScenes);
}

QString CellSheets::widgetEditContent(const widgets::WidgetAsset& asset) const {
    // A handle without a cell has no type to look up, so it gets the "swap" content.
    if (!asset.asset())
        return u"swap"_s;
    return cells::widgetEditContentName(
        cells::widgetEditContent(*asset.asset(), model::AssetTypeRegistry::shared()));
}

QString CellSheets::widgetConfigFields(const widgets::WidgetAsset& asset) const {
    if (!asset.asset())
        return u"[]"_s;
    return configFieldsJson(asset.asset()->type, model::AssetTypeRegistry::shared());
}

bool CellSheets::dropFilesOnNote(const QList<QUrl>& urls, const widgets::WidgetAsset& note,
                                 const QString& sceneId) {
    // Other cells refuse the drop here, before the note queue would be made for nothing.
    if (!note.asset() || note.asset()->type != u"tarvik/note"_s)
        return false;
    const CellSheetServices s = services();
    NoteDropServices drop;
    drop.saves = &noteSaves();
    drop.uploads = s.uploads;
    // Read when the drop asks for it, so the token current at that moment is used and not the one
    // from the time of the drop.
    drop.token = [api = s.api]() -> std::optional<QString> {
        return api ? api->environment().currentToken() : std::nullopt;
    };
    // Finds the note's text in the store at the time of the call: the scene, then the cell, then
    // its "content" field. A miss at any of these steps gives nothing.
    drop.storedText = [store = s.store](const QString& scene,
                                        const QString& assetId) -> std::optional<QString> {
        if (!store)
            return std::nullopt;
        const auto state = store->sceneStates().constFind(scene);
        if (state == store->sceneStates().constEnd())
            return std::nullopt;
        const auto cell = state->assets.constFind(assetId);
        if (cell == state->assets.constEnd() || !cell->get().fields)
            return std::nullopt;
        const auto* content = cell->get().fields->find(u"content"_s);
        return content ? content->textValue() : std::nullopt;
    };
    // Two texts on purpose: the log gets the technical line, the page gets the message for the
    // user.
    drop.fail = [late = s.lateFailure](const QString& logLine, const QString& message) {
        if (auto* log = services::LoggingService::shared())
            log->error(logLine, std::nullopt, u"NoteDropTarget"_s);
        else
            qCWarning(lcCells).noquote() << logLine;
        if (late)
            late(message);
    };
    drop.owner = s.taskOwner;
    return dropFileOnNote(urls, *note.asset(), sceneId, std::move(drop));
}

NewLayerAlertModel* CellSheets::makeNewLayerAlert(QObject* owner) {
    return new NewLayerAlertModel(services().api, owner);
}

bool CellSheets::runMenuEntry(StableMenu* menu, const QString& action, const QVariant& value) {
    // QML can pass a null menu, and a menu may have no cell yet; both count as not handled.
    if (!menu || !menu->asset())
        return false;
    return runCellMenuEntry(services(), *menu->asset(), action, value);
}

bool CellSheets::runAssetMenuEntry(const widgets::WidgetAsset& asset, const QString& action,
                                   const QVariant& value) {
    if (!asset.asset())
        return false;
    return runCellMenuEntry(services(), *asset.asset(), action, value);
}

} // namespace tarvik::cells

namespace tarvik::cells {

CellTimelineModel* CellSheets::makeTimelineSheet(QObject* owner, const QString& sceneId,
                                                 const QString& assetId, const QString& assetName) {
    const auto s = services();
    auto* model = new CellTimelineModel(s.api, s.clock, owner);
    model->setContext(sceneId, assetId, assetName);
    return model;
}

CommitDiffModel* CellSheets::makeCommitDiff(QObject* owner) {
    return new CommitDiffModel(services().api, owner);
}

CellFactsModel* CellSheets::makeFactsSheet(QObject* owner, const QString& sceneId, const QVariant& asset) {
    const auto s = services();
    auto* model = new CellFactsModel(s.api, s.clock, owner);
    const auto handle = asset.value<widgets::WidgetAsset>();
    model->setContext(sceneId, handle.id(), handle.name());
    return model;
}

CellShareModel* CellSheets::makeShareSheet(QObject* owner, const QString& sceneId, const QVariant& asset) {
    const auto s = services();
    auto* model = new CellShareModel(s.api, s.store, owner);
    const auto handle = asset.value<widgets::WidgetAsset>();
    model->setContext(sceneId, handle.id(), handle.name(), handle.linkShared());
    return model;
}

WidgetCodeModel* CellSheets::makeCodeSheet(QObject* owner, const QString& sceneId, const QVariant& asset) {
    const auto s = services();
    // One object serves all code sheets, so two sheets open on the same cell share its lane and
    // their saves do not overtake each other.
    if (!m_codeSaves)
        m_codeSaves = std::make_unique<CodeSaves>(s.api, s.store);
    auto* model = new WidgetCodeModel(m_codeSaves.get(), s.clock, owner);
    model->setContext(sceneId, asset);
    return model;
}

bool CellSheets::hasWidgetCode(const QVariant& asset) const {
    const auto handle = asset.value<widgets::WidgetAsset>();
    // The validity test comes first because asset() is dereferenced right after it.
    return handle.valid() && widgetCodeSource(*handle.asset()).has_value();
}

} // namespace tarvik::cells
