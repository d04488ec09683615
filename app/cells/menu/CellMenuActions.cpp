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
    if (!owner || then.isEmpty())
        co_return;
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
    if (action == u"openLink"_s) {
        if (widgets::WidgetLinks::openable(value.toString()) &&
            !widgets::Pasteboard(nullptr).open(value.toString()) && services.lateFailure)
            services.lateFailure(browserNotOpened());
        return true;
    }
    if (action == u"copyLink"_s) {
        widgets::Pasteboard(nullptr).copy(value.toString());
        return true;
    }
    if (action == u"translate"_s) {
        if (auto* store = widgets::web::TranslationStore::shared()) {
            const QString code = value.isNull() ? QString() : value.toString();
            store->setOverride(code.isEmpty() ? std::nullopt : std::optional(code), asset.id);
        }
        return true;
    }
    struct Link {
        const char16_t* action;
        bool share;
        bool reset;
        const char16_t* then;
    };
    static const Link links[] = {{u"shareByLink", true, false, u"copy"},
                                 {u"copyShareLink", true, false, u"copy"},
                                 {u"openShareLink", true, false, u"open"},
                                 {u"resetShareLink", true, true, u"copy"},
                                 {u"unshare", false, false, u""}};
    for (const auto& link : links) {
        if (action != QStringView(link.action))
            continue;
        if (!services.store)
            return true;
        QObject* owner = services.taskOwner;
        if (!owner)
            return true;
        model::launch(owner,
                      shareLink(QPointer(owner), services.store, asset.id, link.share, link.reset,
                                QString::fromUtf16(link.then), services.lateFailure),
                      u"share link"_s);
        return true;
    }
    return false;
}

} // namespace tarvik::cells
