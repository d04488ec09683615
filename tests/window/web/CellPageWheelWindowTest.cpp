// The wheel over a cell's web page in the real window: a to-do list drawn by its experience page
// hands the wheel on to the scene where the page cannot scroll that way, and keeps it where it can.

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

// The Launch plan's tasks as a to-do list of `todos` entries, above enough cells to scroll the scene.
AppWindowDriver::Options todoScene(int todos) {
    AppWindowDriver::Options o;
    o.editSeed = [todos](boost::json::object& seed) {
        auto& cell = *AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        cell["type"] = "tarvik/todolist";
        boost::json::array list;
        for (int i = 0; i < todos; ++i)
            list.push_back(boost::json::object{
                {"id", "t" + std::to_string(i)}, {"title", "Task " + std::to_string(i)}, {"done", false}});
        cell["fields"] = boost::json::object{{"todos", std::move(list)}};
        const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        auto& assets = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["assets"].as_array();
        for (int i = 0; i < 40; ++i) {
            boost::json::object more = metric;
            more["id"] = "a-more-" + std::to_string(i);
            more["name"] = "More " + std::to_string(i);
            assets.push_back(std::move(more));
        }
    };
    return o;
}

// The to-do tile's web view once its page has loaded and laid out.
QQuickItem* loadedPage(AppWindowDriver& app) {
    QQuickItem* view = nullptr;
    app.waitUntil(
        [&] {
            QQuickItem* cell = app.findItem(u"experienceCell"_s);
            if (!cell)
                return false;
            const auto children = cell->findChildren<QQuickItem*>();
            const auto found = std::find_if(children.begin(), children.end(),
                                            [](QQuickItem* i) { return i->inherits("QQuickWebEngineView"); });
            view = found == children.end() ? nullptr : *found;
            return view && !view->property("loading").toBool() && view->opacity() > 0 &&
                   view->property("contentsSize").toSizeF().height() > 0;
        },
        std::chrono::seconds(30));
    return view;
}

// The scroll view of the scene around `item`.
QQuickItem* sceneScroll(QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickFlickable"))
            return p;
    return nullptr;
}

double contentY(QQuickItem* flickable) {
    return flickable->property("contentY").toDouble();
}

} // namespace

TEST(AppWindowCellPageWheel, APageThatDoesNotScrollHandsTheWheelToTheScene) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(todoScene(2));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* view = loadedPage(app);
    ASSERT_TRUE(view) << "the to-do page did not load";
    QQuickItem* scroll = sceneScroll(view);
    ASSERT_TRUE(scroll);
    ASSERT_GT(scroll->property("contentHeight").toDouble(), scroll->height() + 400)
        << "the scene does not scroll";
    ASSERT_TRUE(app.isOnScreen(view));
    const double top = contentY(scroll);

    // Down, over the page: the scene scrolls.
    app.wheel(app.centerOf(view), -1);
    EXPECT_TRUE(app.waitUntil([&] { return contentY(scroll) > top + 20; }))
        << "the scene stayed where it was under a page that cannot scroll";
    ASSERT_TRUE(app.waitUntil([&] { return !scroll->property("moving").toBool(); }));
    const double lower = contentY(scroll);

    // And up again, over the page where it now stands.
    ASSERT_TRUE(app.isOnScreen(view));
    app.wheel(app.centerOf(view), 1);
    EXPECT_TRUE(app.waitUntil([&] { return contentY(scroll) < lower - 20; }))
        << "a wheel up over the page did not scroll the scene";
    EXPECT_EQ(view->property("scrollPosition").toPointF().y(), 0) << "the page scrolled";
}

TEST(AppWindowCellPageWheel, APageThatCanScrollKeepsTheWheelUntilItsBottom) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(todoScene(40));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* view = loadedPage(app);
    ASSERT_TRUE(view) << "the to-do page did not load";
    QQuickItem* scroll = sceneScroll(view);
    ASSERT_TRUE(scroll);
    // Its list comes in after the page has loaded.
    ASSERT_TRUE(app.waitUntil([&] {
        return view->property("contentsSize").toSizeF().height() > view->height() + 50;
    })) << "the page does not scroll";
    const double top = contentY(scroll);

    // Down, over the page at its top: the page scrolls, the scene does not.
    app.wheel(app.centerOf(view), -1);
    EXPECT_TRUE(app.waitUntil([&] { return view->property("scrollPosition").toPointF().y() > 0; }))
        << "the page did not scroll";
    app.settle(std::chrono::milliseconds(200));
    EXPECT_EQ(contentY(scroll), top) << "the scene scrolled under a page that scrolls";

    // On down: once the page stands at its bottom, the scene scrolls.
    const auto atBottom = [&] {
        const double zoom = std::max(view->property("zoomFactor").toDouble(), 0.01);
        return view->property("scrollPosition").toPointF().y() + view->height() / zoom >=
               view->property("contentsSize").toSizeF().height() - 1;
    };
    for (int turn = 0; turn < 40 && contentY(scroll) == top; ++turn) {
        app.wheel(app.centerOf(view), -1);
        app.waitUntil([&] { return contentY(scroll) > top; }, std::chrono::milliseconds(200));
    }
    EXPECT_GT(contentY(scroll), top) << "the scene stayed under a page at its bottom";
    EXPECT_TRUE(atBottom()) << "the scene scrolled before the page reached its bottom";
}
