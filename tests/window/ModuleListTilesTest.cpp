// List cells of a world that turns the list module on, in the program's real window.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The seed's Studio world has the flag; its release checklist becomes a to-do list whose items toggle.
// `columns` and `rows` are the cell's size in the grid.
AppWindowDriver::Options todoChecklist(int columns, int rows) {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 1000);
    o.editSeed = [columns, rows](boost::json::object& seed) {
        auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        (*tasks)["type"] = "tarvik/todolist";
        (*tasks)["viewConfig"] = boost::json::object{{"widget_size", columns}, {"widget_rows", rows}};
        boost::json::array items;
        for (const char* id : {"t-freeze", "t-notes", "t-ship"}) {
            items.push_back(boost::json::object{
                {"title", std::string("Task ") + id},
                {"externalId", id},
                {"icon", "circle"},
                {"actions", boost::json::array{boost::json::object{
                                {"id", "todolist_toggle"}, {"name", "Done"}, {"icon", "checkmark"}}}}});
        }
        (*tasks)["widgetData"].as_object()["items"] = std::move(items);
    };
    return o;
}

bool inTile(QQuickItem* item, const QString& assetId) {
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->objectName() == u"gridTile"_s && p->parentItem() &&
            AppWindowDriver::cellIdOf(p->parentItem()) == assetId)
            return true;
    return false;
}

// The item whose row holds `item` (its external id), empty when it is in no row.
QString rowOf(QQuickItem* item) {
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->objectName().startsWith(u"list-item-"_s))
            return p->objectName().mid(QStringLiteral("list-item-").size());
    return {};
}

} // namespace

QQuickItem* moduleList(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"rendererModuleList"_s && inTile(i, u"a-launch-tasks"_s);
    });
}

TEST(AppWindowModuleList, EachTileSizeDrawsTheModulesView) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        const char* view;
    };
    for (const Case& c : {Case{"row", 4, 1, "listRowView"}, Case{"small", 2, 2, "listSmallView"},
                          Case{"large", 4, 4, "listFullView"}, Case{"xlarge", 8, 4, "listFullView"}}) {
        SCOPED_TRACE(c.name);
        AppWindowDriver app(todoChecklist(c.columns, c.rows));
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s));
        QQuickItem* list = moduleList(app);
        ASSERT_TRUE(list) << "the checklist is not drawn by the list module";
        EXPECT_TRUE(app.waitUntil([&] {
            auto* view = list->property("view").value<QQuickItem*>();
            return view && view->objectName() == QString::fromUtf8(c.view) && view->height() > 20;
        }));
    }
}

TEST(AppWindowModuleList, AToDoTileOfTheWorldDrawsWithTheModuleAndItsToggleRunsTheAction) {
    AppWindowDriver app(todoChecklist(4, 2));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* list = moduleList(app);
    ASSERT_TRUE(list) << "the checklist is not drawn by the list module";
    EXPECT_TRUE(app.waitUntil([&] { return list->height() > 40; }));

    // The toggle of the first item, once its tile and its row have come to rest: the rows move
    // while the module lays the list out, and a click computed before that landed on the second
    // row. A tap that still came while the view was being laid out is repeated.
    QQuickItem* tile = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(app.waitUntilStill(tile)) << "the tile never came to rest";
    const auto freezeToggle = [list](QQuickItem* i) {
        return i->objectName() == u"todoToggle"_s && list->isAncestorOf(i) && rowOf(i) == u"t-freeze"_s;
    };
    std::optional<tarvik::testing::Request> request;
    for (int attempt = 0; attempt < 3 && !request; ++attempt) {
        QQuickItem* toggle = app.waitForItem(freezeToggle);
        ASSERT_TRUE(toggle) << "size " << list->property("size").toInt() << " view "
                            << (list->property("view").value<QQuickItem*>()
                                    ? list->property("view").value<QQuickItem*>()->objectName().toStdString()
                                    : "none")
                            << " action " << list->property("actionCallback").toString().toStdString();
        ASSERT_TRUE(app.waitUntilStill(toggle)) << "the first row's toggle never came to rest";
        app.click(toggle);
        request = app.server().server().waitForRequest(
            "POST", u"/api/assets/a-launch-tasks/actions/todolist_toggle"_s, std::chrono::seconds(4));
    }
    ASSERT_TRUE(request) << "the toggle ran no action";
    EXPECT_TRUE(request->body.contains(R"("item_external_id":"t-freeze")")) << request->body.toStdString();
}
