// Picking a scene in the sidebar's list in the real window, by a click or by the keys: the list's
// own highlight (an empty item the rows draw over with their own selection and focus ring) stays
// where it is, rather than being moved (each step of its moves drew frames that show nothing), and
// the keys still move through the rows, keep the current one in sight and open the one picked.

#include "AppWindowDriver.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* rowNamed(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([name](QQuickItem* i) {
        return i->property("name").toString() == name && i->property("sceneId").isValid();
    });
}

// Where the list's highlight stands.
QPointF highlightAt(QQuickItem* list) {
    auto* highlight = list->property("highlightItem").value<QQuickItem*>();
    return highlight ? highlight->position() : QPointF(-1, -1);
}

// The list's area in the window.
QRectF shownArea(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

TEST(AppWindowSidebar, TheListsHighlightStaysPutAsAClickOrTheKeysPickAScene) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* list = app.waitForItem(u"sidebarSceneList"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.settle();
    QQuickItem* research = rowNamed(app, u"Research"_s);
    QQuickItem* launch = rowNamed(app, u"Launch plan"_s);
    ASSERT_TRUE(research && launch);
    ASSERT_NE(research->y(), launch->y());

    // A click: the row is current as the click is handled, the highlight is not moved, and the
    // scene opens.
    const QPointF highlight = highlightAt(list);
    app.click(research);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->property("currentItem").value<QQuickItem*>(), research);
    EXPECT_EQ(highlightAt(list), highlight) << "the list moves its unseen highlight to the clicked row";
    EXPECT_TRUE(app.waitUntil([&] { return research->property("isSelected").toBool(); }));
    EXPECT_EQ(highlightAt(list), highlight);

    // The keys: Up makes the row above current, still without moving the highlight, and opens
    // nothing until Return.
    ASSERT_TRUE(list->hasActiveFocus());
    app.key(Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->property("currentItem").value<QQuickItem*>(), launch);
    EXPECT_EQ(highlightAt(list), highlight) << "the list moves its unseen highlight to the row the key chose";
    EXPECT_TRUE(research->property("isSelected").toBool()) << "Up opened the scene above";
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] { return launch->property("isSelected").toBool(); }))
        << "Return does not open the scene the keys chose";
}

// In a list longer than the sidebar, the keys scroll it so that the row they make current shows,
// down to the last and back up to the first.
TEST(AppWindowSidebar, TheKeysKeepTheCurrentRowInSight) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        auto& scenes = seed["worlds"].as_array()[0].as_object()["scenes"].as_array();
        const boost::json::object research = *AppWindowDriver::seedScene(seed, u"s-research"_s);
        for (int i = 0; i < 30; ++i) {
            boost::json::object scene = research;
            auto& record = scene["record"].as_object();
            record["id"] = "s-more-" + std::to_string(i);
            record["slug"] = "more-" + std::to_string(i);
            record["name"] = "More " + std::to_string(i);
            scene["assets"] = boost::json::array();
            scene["jobs"] = boost::json::array();
            scenes.push_back(std::move(scene));
        }
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* list = app.waitForItem(u"sidebarSceneList"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(app.waitUntil([&] { return list->property("count").toInt() > 30; }));
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height()) << "the list fits the sidebar";
    app.click(rowNamed(app, u"Launch plan"_s));
    ASSERT_TRUE(app.waitUntil([&] { return list->hasActiveFocus(); }));

    const int count = list->property("count").toInt();
    const auto currentShows = [&] {
        auto* current = list->property("currentItem").value<QQuickItem*>();
        return current && shownArea(list).contains(shownArea(current));
    };
    for (int i = list->property("currentIndex").toInt(); i < count - 1; ++i)
        app.key(Qt::Key_Down);
    ASSERT_EQ(list->property("currentIndex").toInt(), count - 1);
    EXPECT_TRUE(app.waitUntil(currentShows)) << "the last row the keys reached is out of sight";
    for (int i = count - 1; i > 0; --i)
        app.key(Qt::Key_Up);
    ASSERT_EQ(list->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(app.waitUntil(currentShows)) << "the first row the keys reached is out of sight";
}
