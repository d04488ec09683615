/*
 * Carries out the entries the menu handles itself: opening or copying a link, choosing a page's
 * language, and changing or passing on the share link. The text overload looks up the action and
 * calls the enum overload, whose result tells whether the action belongs here, not whether it
 * worked. The share entries start a task that goes on after the call returns, so their failures
 * arrive through the late callback.
 */
#include "cells/menu/CellMenuActions.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"
#include "widgets/common/Pasteboard.h"
#include "widgets/links/WidgetLinks.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// Nothing on the desktop took a web link.
QString browserNotOpened() {
    return QCoreApplication::translate("CellMenuActions", "No browser opened the link");
}

// The texts and the callback are taken by value because the coroutine runs on after its caller has
// returned, when references to the caller's objects could dangle.
QCoro::Task<void> shareLink(QPointer<QObject> owner, store::DataStore* store, QString assetId, bool share,
                            bool reset, QString then, std::function<void(const QString&)> report) {
    QString link;
    try {
        link = co_await store->setCellShared(assetId, share, reset);
    } catch (const std::exception& error) {
        // The task's owner gone (the program is ending): nobody is left to show it.
        if (!owner)
            co_return;
        // Shown, not dropped: a failed copy leaves an old clipboard, a failed unshare a public link.
        if (report)
            report(api::describeError(error));
        co_return;
    }
    // Unshare passes an empty `then`: the store has been told and there is no link to hand on.
    if (!owner || then.isEmpty())
        co_return;
    // A link that doesn't parse strictly or has no scheme is neither opened nor copied.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        co_return;
    if (then == u"open"_s) {
        if (!widgets::Pasteboard(nullptr).open(url.toString()) && report)
            report(browserNotOpened());
    } else
        widgets::Pasteboard(nullptr).copy(url.toString());
}

} // namespace

// No store means no translate state at all, which differs from a state without a current language.
std::optional<TranslateMenuState> translateMenuState(const QString& assetId,
                                                     const widgets::web::TranslationStore* store) {
    if (!store)
        return std::nullopt;
    TranslateMenuState state;
    state.current = store->language(assetId);
    if (state.current)
        state.currentName = widgets::web::TranslationStore::languageName(*state.current);
    for (const QString& code : store->offeredLanguages())
        state.languages.emplace_back(code, widgets::web::TranslationStore::languageName(code));
    return state;
}

bool runCellMenuEntry(const CellSheetServices& services, const model::Asset& asset, const QString& action,
                      const QVariant& value) {
    const auto chosen = cellActionFromText(action);
    // A text that names no action gives false, the same answer as for an action handled elsewhere.
    return chosen && runCellMenuEntry(services, asset, *chosen, value);
}

bool runCellMenuEntry(const CellSheetServices& services, const model::Asset& asset, CellAction action,
                      const QVariant& value) {
    struct Link {
        bool share;
        bool reset;
        const char16_t* then;
    };
    Link link{};
    switch (action) {
    case CellAction::OpenLink:
        // The order matters: a link that isn't openable is never tried, and the failure is
        // reported only after a try that failed.
        if (widgets::WidgetLinks::openable(value.toString()) &&
            !widgets::Pasteboard(nullptr).open(value.toString()) && services.lateFailure)
            services.lateFailure(browserNotOpened());
        return true;
    case CellAction::CopyLink:
        widgets::Pasteboard(nullptr).copy(value.toString());
        return true;
    case CellAction::Translate:
        if (auto* store = widgets::web::TranslationStore::shared()) {
            const QString code = value.isNull() ? QString() : value.toString();
            // A null or empty value clears the cell's override; any other text is set as its
            // language code.
            store->setOverride(code.isEmpty() ? std::nullopt : std::optional(code), asset.id);
        }
        return true;
    case CellAction::ShareByLink:
    case CellAction::CopyShareLink:
        link = {true, false, u"copy"};
        break;
    case CellAction::OpenShareLink:
        link = {true, false, u"open"};
        break;
    case CellAction::ResetShareLink:
        link = {true, true, u"copy"};
        break;
    case CellAction::Unshare:
        link = {false, false, u""};
        break;
    default:
        return false;
    }
    QObject* owner = services.taskOwner;
    // Still true without a store or an owner: the entry belongs to this menu, though no task
    // starts.
    if (!services.store || !owner)
        return true;
    model::launch(owner,
                  shareLink(QPointer(owner), services.store, asset.id, link.share, link.reset,
                            QString::fromUtf16(link.then), services.lateFailure),
                  u"share link"_s);
    return true;
}

} // namespace tarvik::cells
