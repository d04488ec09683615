// A web cell far down a long scene in the real window: the browser engine starts while the opened
// page rests, before any page is made (else the first page scrolled to starts it, in the middle of
// the scroll), and the cell's page still loads once the page is scrolled to it.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

constexpr char kFarPage[] = "a-far-page";

// Launch plan as 1,000 metrics and a web widget after them: farther down than the screens whose tiles the
// grid makes ahead while it rests, so nothing makes its page before the wheel comes near it.
AppWindowDriver::Options longSceneWithAPageAtItsEnd() {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        boost::json::object page = *AppWindowDriver::sceneAsset(seed, u"a-research-dashboard"_s);
        // The scene's own cells make way, so the page is its last cell.
        auto& assets = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["assets"].as_array();
        assets.clear();
        for (int i = 0; i < 1000; ++i) {
            boost::json::object more = metric;
            more["id"] = "a-more-" + std::to_string(i);
            more["name"] = "More " + std::to_string(i);
            more["viewConfig"].as_object()["sortOrder"] = 100 + i;
            assets.push_back(std::move(more));
        }
        page["id"] = kFarPage;
        page["name"] = "Far page";
        page["sceneId"] = "s-launch";
        page["group"] = metric.at("group");
        page["viewConfig"] = {{"widget_size", 4}, {"widget_rows", 2}, {"sortOrder", 5000}};
        page["widgetData"].as_object()["url"] = std::string("@DEVSERVER@/view/") + kFarPage;
        assets.push_back(std::move(page));
    };
    return o;
}

QList<QQuickItem*> webViewsUnder(QQuickItem* root) {
    QList<QQuickItem*> views;
    for (QQuickItem* i : root->findChildren<QQuickItem*>())
        if (i->inherits("QQuickWebEngineView"))
            views.append(i);
    return views;
}

} // namespace

TEST(AppWindowWebCellScroll, TheEngineStartsWhileTheSceneRestsAndTheFarPageLoadsOnceScrolledTo) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(longSceneWithAPageAtItsEnd());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-more-0"_s, std::chrono::seconds(20)));
    const QString pagePath = u"/view/"_s + QString::fromLatin1(kFarPage);
    const auto pageAsked = [&] { return !app.server().server().requestsTo("GET", pagePath).isEmpty(); };
    const auto isPageTile = [](QQuickItem* i) {
        return AppWindowDriver::isTileOf(i, QString::fromLatin1(kFarPage));
    };

    ASSERT_TRUE(
        app.waitUntil([] { return !tarvik::widgets::web::webEngineWaiting(); }, std::chrono::seconds(20)))
        << "the engine did not start while the scene rested";
    EXPECT_TRUE(webViewsUnder(app.window()->contentItem()).isEmpty()) << "a page was made with the scene";
    EXPECT_FALSE(pageAsked());
    EXPECT_FALSE(app.findItem(isPageTile));

    // The scroll bar's handle of the scene's scroll view (the one that holds the long scene) dragged
    // to the bottom, where the page's tile is.
    QQuickItem* scene = app.findItem([](QQuickItem* i) {
        return i->inherits("QQuickFlickable") && i->property("contentHeight").toDouble() > 20000;
    });
    ASSERT_TRUE(scene);
    QQuickItem* bar = AppWindowDriver::findUnder(scene->parentItem(), [scene](QQuickItem* i) {
        return i->inherits("QQuickScrollBar") && i->parentItem() == scene;
    });
    ASSERT_TRUE(bar);
    QQuickItem* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(handle);
    app.drag(handle, bar->mapToScene(QPointF(bar->width() / 2, bar->height() - 1)));
    QQuickItem* tile = nullptr;
    const auto tileOnScreen = [&] {
        tile = app.findItem(isPageTile);
        return tile && app.isOnScreen(tile);
    };
    ASSERT_TRUE(app.waitUntil(tileOnScreen, std::chrono::seconds(10))) << "the page's tile did not show";

    // Its page loads: one web view in the tile, loaded, its loading cover gone, the page asked for.
    EXPECT_TRUE(app.waitUntil(
        [&] {
            const QList<QQuickItem*> views = webViewsUnder(tile);
            QQuickItem* cover = AppWindowDriver::findUnder(
                tile, [](QQuickItem* i) { return i->objectName() == u"webLoadingOverlay"_s; });
            return views.size() == 1 && !views.front()->property("loading").toBool() &&
                   views.front()->property("url").toUrl().path() == pagePath && cover && !cover->isVisible();
        },
        std::chrono::seconds(30)))
        << "the page did not load";
    EXPECT_TRUE(pageAsked());
}
