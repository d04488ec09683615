// A web cell far down a long scene in the real window: the browser engine starts while the opened
// page rests, before any page is made (else the first page scrolled to starts it, in the middle of
// the scroll), and the cell's page still loads once the page is scrolled to it. A web cell a few
// screens down is made, with the tiles of the first screens past the window, while the opened page
// is left still: it loads there, and shows its page when the wheel brings it; the tiles made ahead
// show their own cells on the way down and back up.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

constexpr char kFarPage[] = "a-far-page";
constexpr char kNearPage[] = "a-near-page";

// Launch plan as `metrics` metrics (the scene's own cells make way) and a web widget `pageId` after
// the first `pageAfter` of them.
AppWindowDriver::Options metricsWithAPage(int metrics, int pageAfter, const char* pageId,
                                          const char* pageName) {
    AppWindowDriver::Options o;
    o.editSeed = [=](boost::json::object& seed) {
        const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        boost::json::object page = *AppWindowDriver::sceneAsset(seed, u"a-research-dashboard"_s);
        auto& assets = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["assets"].as_array();
        assets.clear();
        for (int i = 0; i < metrics; ++i) {
            boost::json::object more = metric;
            more["id"] = "a-more-" + std::to_string(i);
            more["name"] = "More " + std::to_string(i);
            more["viewConfig"].as_object()["sortOrder"] = 2 * i;
            assets.push_back(std::move(more));
        }
        page["id"] = pageId;
        page["name"] = pageName;
        page["sceneId"] = "s-launch";
        page["group"] = metric.at("group");
        page["viewConfig"] = {{"widget_size", 4}, {"widget_rows", 2}, {"sortOrder", 2 * pageAfter - 1}};
        page["widgetData"].as_object()["url"] = std::string("@DEVSERVER@/view/") + pageId;
        assets.push_back(std::move(page));
    };
    return o;
}

// Launch plan as 1,000 metrics and a web widget after them: farther down than the screens whose tiles the
// grid makes ahead while it rests, so nothing makes its page before the wheel comes near it.
AppWindowDriver::Options longSceneWithAPageAtItsEnd() {
    return metricsWithAPage(1000, 1000, kFarPage, "Far page");
}

// Launch plan as 200 metrics named by their number, with a web widget after the first 100 of them:
// a few screens down, past the screens the page opens with.
AppWindowDriver::Options sceneWithAPageAFewScreensDown() {
    return metricsWithAPage(200, 100, kNearPage, "Near page");
}

// The first item under `root` that `match` takes, hidden ones too (not into web views' own items).
QQuickItem* anyItemUnder(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
    for (QQuickItem* child : root->childItems()) {
        if (match(child))
            return child;
        if (child->inherits("QQuickWebEngineView"))
            continue;
        if (QQuickItem* found = anyItemUnder(child, match))
            return found;
    }
    return nullptr;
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

TEST(AppWindowWebCellScroll, TilesMadeWhileTheOpenedSceneIsLeftStillShowTheirOwnCellsDownAndBackUp) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    AppWindowDriver app(sceneWithAPageAFewScreensDown());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-more-0"_s, std::chrono::seconds(20)));
    const QString pagePath = u"/view/"_s + QString::fromLatin1(kNearPage);
    const auto isPageTile = [](QQuickItem* i) {
        return AppWindowDriver::isTileOf(i, QString::fromLatin1(kNearPage));
    };
    const auto pageShown = [&](QQuickItem* tile) {
        const QList<QQuickItem*> views = webViewsUnder(tile);
        QQuickItem* cover = AppWindowDriver::findUnder(
            tile, [](QQuickItem* i) { return i->objectName() == u"webLoadingOverlay"_s; });
        return views.size() == 1 && !views.front()->property("loading").toBool() &&
               views.front()->property("url").toUrl().path() == pagePath && cover && !cover->isVisible();
    };

    // Left still, the page makes the web cell's tile off screen (hidden), and its page loads there.
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            tile = anyItemUnder(app.window()->contentItem(), isPageTile);
            return tile != nullptr;
        },
        std::chrono::seconds(20)))
        << "the web cell's tile was not made while the page was still";
    EXPECT_FALSE(app.isOnScreen(tile) && tile->isVisible());
    EXPECT_TRUE(app.waitUntil([&] { return pageShown(tile); }, std::chrono::seconds(30)))
        << "the page did not load ahead";

    QQuickItem* scene = app.findItem([](QQuickItem* i) {
        return i->inherits("QQuickFlickable") && i->property("contentHeight").toDouble() > 3000;
    });
    ASSERT_TRUE(scene);
    const QPointF over = scene->mapToScene(QPointF(scene->width() * 0.6, scene->height() * 0.5));
    // The metric tiles on screen show their own names.
    QSet<QString> named;
    const auto ownNames = [&](QString* wrong) {
        for (QQuickItem* t : app.findItems([](QQuickItem* i) { return i->objectName() == u"gridTile"_s; })) {
            const QString id = AppWindowDriver::cellIdOf(t->parentItem());
            if (!id.startsWith(u"a-more-"_s) || !app.isOnScreen(t) || !t->isVisible())
                continue;
            const QString name = u"More "_s + id.mid(7);
            if (!AppWindowDriver::findUnder(
                    t, [&](QQuickItem* i) { return AppWindowDriver::hasText(i, name); })) {
                *wrong = id + u" does not show "_s + name;
                return false;
            }
            named.insert(id);
        }
        return true;
    };
    const auto turnUntil = [&](double notches, const std::function<bool()>& there) {
        for (int turn = 0; turn < 80 && !there(); ++turn) {
            app.wheel(over, notches);
            if (!app.waitUntilStill(scene))
                return false;
            QString wrong;
            EXPECT_TRUE(ownNames(&wrong)) << wrong.toStdString();
        }
        return there();
    };
    QQuickItem* shown = nullptr;
    ASSERT_TRUE(turnUntil(-2, [&] {
        shown = app.findItem(isPageTile);
        return shown && app.isOnScreen(shown);
    })) << "the wheel did not bring the web cell";
    EXPECT_EQ(shown, tile) << "the tile made ahead was not the one shown";
    EXPECT_TRUE(app.waitUntil([&] { return pageShown(shown); }, std::chrono::seconds(10)));
    EXPECT_EQ(app.server().server().requestsTo("GET", pagePath).size(), 1);

    ASSERT_TRUE(turnUntil(2, [&] { return scene->property("contentY").toDouble() <= 0; }))
        << "the wheel did not bring the page back to its top";
    QQuickItem* first = app.waitForTile(u"a-more-0"_s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(app.isOnScreen(first));
    QString wrong;
    EXPECT_TRUE(app.waitUntil([&] { return ownNames(&wrong); })) << wrong.toStdString();
    EXPECT_GE(named.size(), 80) << "too few tiles seen on the way";
}
