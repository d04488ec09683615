// A list cell drawn in full rows by the application's own list view, in the program's real window:
// a row's toggle runs its item's action, and a tap anywhere on a row with more to show (its leading
// icon included) opens the item.

#include "AppWindowDriver.h"

#include "support/FakeServer.h"

#include <QAccessible>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

bool inTile(QQuickItem* item, const QString& assetId) {
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (AppWindowDriver::isTileOf(p, assetId))
            return true;
    return false;
}

// The checklist's row of the item titled `title`, inside its tile.
QQuickItem* tileRow(AppWindowDriver& app, const QString& title) {
    return app.waitForItem([title](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ListItemRow"_s) &&
               i->property("look").value<QObject*>()->property("title").toString() == title &&
               inTile(i, u"a-launch-tasks"_s) && i->isVisible();
    });
}

QQuickItem* leadingOf(QQuickItem* row) {
    return AppWindowDriver::findUnder(row,
                                      [](QQuickItem* i) { return i->objectName() == u"listRowLeading"_s; });
}

// The name an accessibility client reads for `item`; empty when it was given none.
QString accessibleName(const QObject* item) {
    for (const QObject* child : item->children())
        if (child->metaObject()->className() == QByteArray("QQuickAccessibleAttached"))
            return child->property("name").toString();
    return {};
}

// The checklist in full rows: its first item with a toggle, its second with an icon and details.
AppWindowDriver::Options checklistInFullRows() {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 1000);
    o.editSeed = [](boost::json::object& seed) {
        // The application's own list view: the world's list module off.
        for (auto& world : seed["worlds"].as_array()) {
            auto& record = world.as_object()["record"].as_object();
            if (auto* flags = record.if_contains("featureFlags"); flags && flags->is_object())
                flags->as_object()["panewrightListRenderer"] = false;
        }
        auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        // Medium and up the list draws full rows, with leading icons.
        (*tasks)["viewConfig"] = boost::json::object{{"widget_size", 4}, {"widget_rows", 2}};
        auto& items = (*tasks)["widgetData"].as_object()["items"].as_array();
        auto& freeze = items[0].as_object();
        freeze["externalId"] = "t-freeze";
        freeze["actions"] = boost::json::array{
            boost::json::object{{"id", "todolist_toggle"}, {"name", "Done"}, {"icon", "checkmark"}}};
        auto& notes = items[1].as_object();
        notes["externalId"] = "t-notes";
        notes["icon"] = "doc.text";
        notes["details"] = boost::json::array{boost::json::object{{"key", "Owner"}, {"value", "Ada"}}};
    };
    return o;
}

// Starts the window and opens the plan's scene; its checklist's tile once it has come to rest, or
// null.
QQuickItem* restingChecklist(AppWindowDriver& app) {
    if (!app.start() || !app.openScene(u"Launch plan"_s))
        return nullptr;
    QQuickItem* tile = app.waitForTile(u"a-launch-tasks"_s);
    return tile && app.waitUntilStill(tile) ? tile : nullptr;
}

} // namespace

TEST(AppWindowListTile, ARowsToggleRunsItsActionAndATapOnARowsIconOpensItsItem) {
    AppWindowDriver app(checklistInFullRows());
    QQuickItem* tile = restingChecklist(app);
    ASSERT_TRUE(tile) << app.failure().toStdString();

    QQuickItem* freeze = tileRow(app, u"Freeze features"_s);
    ASSERT_TRUE(freeze) << "no full row of the first item";
    QQuickItem* toggle = leadingOf(freeze);
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->isVisible() && toggle->property("enabled").toBool())
        << "the first item shows no toggle";
    EXPECT_GE(toggle->width(), 32);
    app.click(toggle);
    const auto request = app.server().server().waitForRequest(
        "POST", u"/api/assets/a-launch-tasks/actions/todolist_toggle"_s, std::chrono::seconds(4));
    ASSERT_TRUE(request) << "the toggle ran no action";
    EXPECT_TRUE(request->body.contains(R"("item_external_id":"t-freeze")")) << request->body.toStdString();
    EXPECT_FALSE(app.findItem(u"listItemDetailPage"_s)) << "the toggle also opened its item";

    // The second item's icon is no button: the tap goes to its row, which opens the item.
    QQuickItem* notes = tileRow(app, u"Write release notes"_s);
    ASSERT_TRUE(notes);
    QQuickItem* icon = leadingOf(notes);
    ASSERT_TRUE(icon && icon->isVisible());
    EXPECT_FALSE(icon->property("enabled").toBool());
    app.click(icon);
    EXPECT_TRUE(app.waitForShown(u"listItemDetailPage"_s)) << "the tap on the row's icon opened nothing";
}

// A screen reader that starts reading the open window hears each row's toggle and its tile's title
// by their items' names; while none reads, the names are not made.
TEST(AppWindowListTile, ARowsToggleAndItsTilesTitleAreNamedOnceAnAccessibilityClientReads) {
    AppWindowDriver app(checklistInFullRows());
    QQuickItem* tile = restingChecklist(app);
    ASSERT_TRUE(tile) << app.failure().toStdString();
    QQuickItem* freeze = tileRow(app, u"Freeze features"_s);
    ASSERT_TRUE(freeze);
    QQuickItem* toggle = leadingOf(freeze);
    ASSERT_TRUE(toggle);
    QQuickItem* heading = AppWindowDriver::findUnder(
        tile, [](QQuickItem* i) { return i->inherits("tarvik::scene::grid::TileHeading"); });
    ASSERT_TRUE(heading && heading->parentItem());
    // The heading is the content of the tile's title button.
    QQuickItem* titleButton = heading->parentItem()->parentItem();
    ASSERT_TRUE(titleButton);
    const QString title = heading->property("text").toString();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(accessibleName(toggle), QString());
    EXPECT_EQ(accessibleName(titleButton), QString());

    QAccessible::setActive(true);
    EXPECT_EQ(accessibleName(toggle), u"Toggle Freeze features"_s);
    EXPECT_EQ(accessibleName(titleButton), title);
    QAccessible::setActive(false);
    EXPECT_EQ(accessibleName(toggle), QString());
}
