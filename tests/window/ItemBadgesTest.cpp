// The labels of marked list items and table rows in select mode, in the program's real window: a tap
// on a row of a list or a table cell marks it, and its label shows as a small badge at the row's
// top-leading corner (a table's at its pinned cell).

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* itemBadge(AppWindowDriver& app) {
    return app.findItem([](QQuickItem* i) { return i->objectName() == u"itemBadge"_s && i->isVisible(); });
}

// Turns on select mode from a cell's menu.
bool enterSelectMode(AppWindowDriver& app) {
    if (!app.pickFromTileMenu(u"a-launch-facts"_s, u"Select"_s))
        return false;
    app.settle(std::chrono::milliseconds(300));
    return true;
}

} // namespace

TEST(AppWindowItemBadges, AMarkedListItemShowsItsLabelAtTheRowsCorner) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        int n = 0;
        for (auto& item : (*tasks)["widgetData"].as_object()["items"].as_array())
            item.as_object()["externalId"] = "t-" + std::to_string(++n);
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));

    ASSERT_TRUE(enterSelectMode(app)) << "no Select entry";
    EXPECT_FALSE(itemBadge(app)) << "a badge before any item was marked";

    // The rows are made again when a label changes: find the row each time.
    const auto firstRow = [&] {
        return app.waitForItem([](QQuickItem* i) {
            return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ListItemRow"_s) &&
                   i->property("look").value<QObject*>()->property("title").toString() ==
                       u"Freeze features"_s;
        });
    };
    QQuickItem* row = firstRow();
    ASSERT_TRUE(row) << "no row of the first item";
    app.click(row);
    QQuickItem* badge = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (badge = itemBadge(app)) != nullptr; })) << "no badge on the row";
    app.settle(std::chrono::milliseconds(400)); // its pop-in
    EXPECT_FALSE(badge->property("label").toString().isEmpty());
    EXPECT_EQ(badge->width(), 16);
    // Centred 2 points right of and 4 below the row's corner.
    row = firstRow();
    ASSERT_TRUE(row);
    const QPointF corner = row->mapToScene(QPointF(0, 0));
    const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
    EXPECT_NEAR(centre.x(), corner.x() + 2, 1);
    EXPECT_NEAR(centre.y(), corner.y() + 4, 1);

    // Tapping the row again unmarks it and the badge goes.
    app.click(row);
    EXPECT_TRUE(app.waitUntil([&] { return itemBadge(app) == nullptr; })) << "the badge stayed";
}

// A table of people with row ids: its first column is pinned, and a marked row's badge sits at the
// corner of that row's pinned cell.
TEST(AppWindowItemBadges, AMarkedTableRowShowsItsLabelAtItsPinnedCell) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        boost::json::object table = *AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        table["id"] = "a-launch-owners";
        table["name"] = "Owners";
        table["type"] = "tarvik/table";
        table["widgetData"] = boost::json::object{
            {"type", "table"},
            {"headers", {"Name", "Role", "Team"}},
            {"rows", {{"Ada", "Lead", "Core"}, {"Lin", "Design", "Apps"}, {"Sam", "Ops", "Infra"}}},
            {"rowIds", {"p-ada", "p-lin", "p-sam"}}};
        boost::json::object* scene = AppWindowDriver::seedScene(seed, u"s-launch"_s);
        (*scene)["assets"].as_array().push_back(std::move(table));
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* owners = app.waitForTile(u"a-launch-owners"_s);
    ASSERT_TRUE(owners) << "the table cell is not on the page";
    ASSERT_TRUE(enterSelectMode(app)) << "no Select entry";

    // The pinned column of the table, and where its second row lies.
    const auto pinnedColumn = [&]() -> QQuickItem* {
        QQuickItem* cell = app.waitForTile(u"a-launch-owners"_s);
        return app.waitForItem([cell](QQuickItem* i) {
            return AppWindowDriver::isWithin(i, cell) &&
                   QString::fromUtf8(i->metaObject()->className()).endsWith(u"TableCells"_s) &&
                   i->property("part").toInt() == 0;
        });
    };
    QQuickItem* pinned = pinnedColumn();
    ASSERT_TRUE(pinned) << "the table has no pinned column";
    QObject* layout = nullptr;
    for (QObject* child : pinned->parentItem()->children())
        if (QString::fromUtf8(child->metaObject()->className()).endsWith(u"TableViewModel"_s))
            layout = child;
    ASSERT_TRUE(layout);
    const double header = layout->property("headerHeight").toDouble();
    const double rowHeight = layout->property("rowHeight").toDouble();
    const auto secondRow = [&] { return QPointF(pinned->width() / 2, header + rowHeight * 1.5); };

    app.scrollIntoView(pinned);
    app.click(pinned->mapToScene(secondRow()));
    QQuickItem* badge = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (badge = itemBadge(app)) != nullptr; })) << "no badge on the row";
    app.settle(std::chrono::milliseconds(400)); // its pop-in
    EXPECT_FALSE(badge->property("label").toString().isEmpty());
    EXPECT_EQ(badge->width(), 16);
    pinned = pinnedColumn();
    ASSERT_TRUE(pinned);
    const QPointF corner = pinned->mapToScene(QPointF(0, header + rowHeight));
    const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
    EXPECT_NEAR(centre.x(), corner.x() + 2, 1);
    EXPECT_NEAR(centre.y(), corner.y() + 4, 1);

    // A second tap unmarks the row.
    app.click(pinned->mapToScene(secondRow()));
    EXPECT_TRUE(app.waitUntil([&] { return itemBadge(app) == nullptr; })) << "the badge stayed";
}
