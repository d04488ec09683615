// The labels of marked list items in select mode, in the program's real window: a tap on a row of
// a list cell marks it, and its label shows as a small badge at the row's top-leading corner.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* tile(AppWindowDriver& app, const QString& assetId) {
    return app.waitForItem([assetId](QQuickItem* i) {
        return i->objectName() == u"gridTile"_s && i->parentItem() &&
               i->parentItem()->property("assetId").toString() == assetId;
    });
}

QQuickItem* itemBadge(AppWindowDriver& app) {
    return app.findItem([](QQuickItem* i) { return i->objectName() == u"itemBadge"_s && i->isVisible(); });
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

    // Select mode, from a cell's menu.
    QQuickItem* facts = tile(app, u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    QQuickItem* select = nullptr;
    for (int attempt = 0; attempt < 3 && !select; ++attempt) {
        app.click(tile(app, u"a-launch-facts"_s), Qt::RightButton);
        select = app.waitForItem(
            [](QQuickItem* i) {
                return AppWindowDriver::hasText(i, u"Select"_s) && i->inherits("QQuickMenuItem");
            },
            std::chrono::seconds(4));
    }
    ASSERT_TRUE(select) << "no Select entry";
    app.settle(std::chrono::milliseconds(150));
    app.click(select);
    app.settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(itemBadge(app)) << "a badge before any item was marked";

    // The rows are made again when a label changes: find the row each time.
    const auto firstRow = [&] {
        return app.waitForItem([](QQuickItem* i) {
            return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ListItemRow"_s) &&
                   i->property("look").toMap().value(u"title"_s).toString() == u"Freeze features"_s;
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
