/*
 * Creates scene pages and their asset browsers through one object shared by the whole process and
 * exposed to QML. Services have to be installed first: until then makePage() returns null. Each
 * page starts with the host of the split view's detail column, and placePage() swaps in another
 * when the page is shown elsewhere. hostFor() turns the name of the place into callbacks on the
 * main view model's navigation paths, and the asset browser reports back to its page through
 * similar callbacks.
 */
#include "scene/page/ScenePages.h"

#include "scene/page/ScenePageModel.h"

#include "providers/ProviderPages.h"
#include "providers/browser/AssetBrowserModel.h"
#include "shell/main/MainViewModel.h"

#include <QJSEngine>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

ScenePages::ScenePages(Key) {}

ScenePages& ScenePages::instance() {
    static ScenePages pages{Key{}};
    return pages;
}

ScenePages* ScenePages::create(QQmlEngine*, QJSEngine*) {
    // The object is a function-local static, so the QML engine must not delete it; C++ ownership
    // rules that out.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void ScenePages::install(std::optional<ScenePageServices> services) {
    const bool was = available();
    // ScenePageServices has reference members and so cannot be assigned; the old value is dropped
    // and a new one constructed in place.
    m_services.reset();
    if (services)
        m_services.emplace(std::move(*services));
    // Replacing one set of services with another leaves availability as it was and emits nothing.
    if (was != available())
        Q_EMIT availableChanged();
}

ScenePageModel* ScenePages::makePage(QObject* owner) {
    if (!m_services)
        return nullptr;
    return new ScenePageModel(*m_services, hostFor(u"detail"_s, m_main, m_panelRoutes), owner);
}

// Any name other than "panel" and "compact" is treated as the detail column. The panel gets a
// route handler and no path callbacks; without a main view model the other places get neither,
// only the docking flag.
ScenePageHost ScenePages::hostFor(const QString& caller, shell::MainViewModel* main,
                                  std::function<void(const model::AppRoute&)> panelRoutes) {
    ScenePageHost host;
    if (caller == u"panel"_s) {
        host.docksJobs = false;
        host.onPushRoute = std::move(panelRoutes);
        return host;
    }
    const bool compact = caller == u"compact"_s;
    host.docksJobs = !compact;
    if (!main)
        return host;
    // The callbacks are kept by the page's host and may be called after the view model has gone,
    // so each tests this pointer first.
    QPointer<shell::MainViewModel> view(main);
    if (compact) {
        // The page on top of the stack (a scene's) opens its routes above itself.
        host.pathLength = [view] {
            if (!view || view->compactPath().empty())
                return 0;
            // A scene on top counts as 0 however deep the stack is; with a scene and one other
            // kind of route above it the result is 2.
            return view->compactPath().back().kind == model::AppRoute::Case::sceneDetail
                       ? 0
                       : int(view->compactPath().size());
        };
        host.appendToPath = [view](const model::AppRoute& route) {
            if (!view)
                return;
            auto path = view->compactPath();
            path.push_back(route);
            view->setCompactPath(std::move(path));
        };
        host.removeLastFromPath = [view] {
            if (view && !view->compactPath().empty())
                view->popCompact();
        };
    } else {
        // Here the length is plain: two routes on the detail path give 2, whatever their kind.
        host.pathLength = [view] { return view ? int(view->splitDetailPath().size()) : 0; };
        host.appendToPath = [view](const model::AppRoute& route) {
            if (!view)
                return;
            auto path = view->splitDetailPath();
            path.push_back(route);
            view->setSplitDetailPath(std::move(path));
        };
        host.removeLastFromPath = [view] {
            if (!view || view->splitDetailPath().empty())
                return;
            // The path is copied, shortened and set as a whole, so the change goes through the
            // view model's setter.
            auto path = view->splitDetailPath();
            path.pop_back();
            view->setSplitDetailPath(std::move(path));
        };
        host.onToggleFullscreen = [view] {
            if (view)
                view->toggleFocusMode();
        };
    }
    return host;
}

// Replaces the page's whole host, built from the view model and panel handler known at this
// moment; a null page is ignored.
void ScenePages::placePage(ScenePageModel* page, const QString& caller) {
    if (page)
        page->setHost(hostFor(caller, m_main, m_panelRoutes));
}

providers::AssetBrowserModel* ScenePages::makeAssetBrowser(QObject* owner, ScenePageModel* page) {
    const auto& services = providers::ProviderPages::instance().services();
    // A browser is made only while the page's browser sheet is open, since its starting provider
    // is read from that sheet.
    if (!services || !page || !page->sheets().assetBrowserSheet())
        return nullptr;
    QPointer<ScenePageModel> self(page);
    providers::AssetBrowserHost host;
    host.scene = page->scene();
    host.initialProviderId = page->sheets().assetBrowserSheet()->provider;
    host.onAssetAdded = [self](const model::Asset& cell) {
        if (self)
            self->assetBrowserAdded(cell);
    };
    host.onAssetRemoved = [self](const model::Asset& cell) {
        if (self)
            self->assetBrowserRemoved(cell);
    };
    // The choice is only recorded here; ScenePageSheets hands it out when the browser sheet is
    // dismissed.
    host.onFollowUp = [self](providers::AssetBrowserFollowUp followUp,
                             const std::optional<model::Asset>& cell) {
        if (!self)
            return;
        switch (followUp) {
        case providers::AssetBrowserFollowUp::openCell:
            self->setBrowserFollowUp(ScenePageModel::FollowUp::openCell, cell);
            break;
        case providers::AssetBrowserFollowUp::buildView:
            self->setBrowserFollowUp(ScenePageModel::FollowUp::buildView, cell);
            break;
        case providers::AssetBrowserFollowUp::record:
            self->setBrowserFollowUp(ScenePageModel::FollowUp::record, cell);
            break;
        }
    };
    host.dismiss = [self] {
        // dismissSheet() is not told which sheet to close, so a late call from a browser already
        // closed could hit another one; the test prevents that.
        if (self && self->sheets().assetBrowserSheet())
            self->dismissSheet();
    };
    // Without an owner the page becomes the parent, so the browser always has one. C++ ownership
    // keeps the JavaScript garbage collector from deleting it.
    auto* browser = new providers::AssetBrowserModel(*services, std::move(host), owner ? owner : page);
    QJSEngine::setObjectOwnership(browser, QJSEngine::CppOwnership);
    return browser;
}

} // namespace tarvik::scene
