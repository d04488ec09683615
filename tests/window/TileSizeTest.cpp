// A size picked from a tile's menu in the program's real window: the cell takes it at once, the
// server is told, and no other cell changes.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The "…" button of the cell's tile (floating over its corner, or in its header).
QQuickItem* moreButtonOf(AppWindowDriver& app, const QString& assetId) {
    return app.findItem([&](QQuickItem* i) {
        if (!QString::fromLatin1(i->metaObject()->className()).startsWith(u"GridMenuButton"_s))
            return false;
        for (QQuickItem* p = i->parentItem(); p; p = p->parentItem())
            if (AppWindowDriver::cellIdOf(p) == assetId)
                return true;
        return false;
    });
}

// Each cell's view configuration as the server holds it.
std::map<std::string, std::string> serverConfigs(AppWindowDriver& app, const QString& sceneId) {
    std::map<std::string, std::string> out;
    const auto assets = app.server().cells().assets(sceneId);
    if (!assets)
        return out;
    for (const auto& a : *assets) {
        const auto& cell = a.as_object();
        const auto* config = cell.if_contains("viewConfig");
        out[std::string(cell.at("id").as_string())] = config ? boost::json::serialize(*config) : "";
    }
    return out;
}

} // namespace

TEST(AppWindowTileSize, ASizeFromATilesMenuResizesThatCellAndNoOther) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(app.waitUntilStill(tile));
    const double smallWidth = tile->width();
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    const QSizeF factsSize = facts->size();
    auto before = serverConfigs(app, u"s-launch"_s);

    ASSERT_TRUE(app.pickFromMenu(
        [&] {
            QQuickItem* more = moreButtonOf(app, u"a-launch-tasks"_s);
            if (!more)
                return false;
            app.click(more);
            return true;
        },
        u"Medium"_s))
        << "the menu offered no Medium";

    // The server hears of the new size of this cell, once.
    auto& server = app.server().server();
    const auto sent = server.waitForRequest("PUT", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(sent) << "no view configuration was sent";
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch/assets/a-launch-tasks"_s);
    const auto body =
        boost::json::parse(std::string_view(sent->body.constData(), std::size_t(sent->body.size())));
    const auto& config = body.as_object().at("view_config").as_object();
    EXPECT_EQ(config.at("widget_size").to_number<int>(), 4);
    EXPECT_EQ(config.at("widget_rows").to_number<int>(), 2);

    // The tile is twice as wide on the page; the program is still running and nothing else moved
    // into another size.
    tile = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(app.waitUntil([&] { return tile->width() > smallWidth * 1.8; }))
        << tile->width() << " against " << smallWidth;
    app.settle(std::chrono::milliseconds(700)); // past the save's quiet moment: nothing more is sent
    EXPECT_EQ(server.requestsTo("PUT", u"/api/scenes/:id/assets/:asset"_s).size(), 1);
    EXPECT_TRUE(server.requestsTo("PUT", u"/api/scenes/:id/assets/reorder"_s).isEmpty());
    facts = app.waitForTile(u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size(), factsSize);
    auto after = serverConfigs(app, u"s-launch"_s);
    EXPECT_NE(after["a-launch-tasks"], before["a-launch-tasks"]);
    after.erase("a-launch-tasks");
    auto others = before;
    others.erase("a-launch-tasks");
    EXPECT_EQ(after, others);
}

// "Hide Title" goes the same way as a size: the server hears of it for that cell alone.
TEST(AppWindowTileSize, HideTitleFromATilesMenuIsSavedForThatCellAlone) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-tasks"_s));
    auto before = serverConfigs(app, u"s-launch"_s);
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-tasks"_s, u"Hide Title"_s))
        << "the menu offered no Hide Title";
    auto& server = app.server().server();
    const auto sent = server.waitForRequest("PUT", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(sent) << "no view configuration was sent";
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch/assets/a-launch-tasks"_s);
    const auto body =
        boost::json::parse(std::string_view(sent->body.constData(), std::size_t(sent->body.size())));
    EXPECT_EQ(body.as_object().at("view_config").as_object().at("hide_title"), boost::json::value(true));
    app.settle(std::chrono::milliseconds(700)); // past the save's quiet moment: nothing more is sent
    EXPECT_EQ(server.requestsTo("PUT", u"/api/scenes/:id/assets/:asset"_s).size(), 1);
    auto after = serverConfigs(app, u"s-launch"_s);
    after.erase("a-launch-tasks");
    before.erase("a-launch-tasks");
    EXPECT_EQ(after, before);
}
