// A map cell in the real window: its detail sheet draws the map in full, and the places button
// opens the list of its places and closes it again.

#include "AppWindowDriver.h"

#include <QLineF>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

constexpr auto kCell = "a-launch-notes";

// The Launch plan's notes made a map of four places.
AppWindowDriver::Options mapCell() {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, QString::fromLatin1(kCell));
        (*cell)["type"] = "tarvik/map";
        cell->erase("fields");
        (*cell)["widgetData"] = boost::json::parse(R"({"type":"map","pins":[
            {"lat":60.1699,"lon":24.9384,"title":"Helsinki","subtitle":"Office"},
            {"lat":59.3293,"lon":18.0686,"title":"Stockholm"},
            {"lat":59.9139,"lon":10.7522,"title":"Oslo"},
            {"lat":55.6761,"lon":12.5683,"title":"Copenhagen"}]})");
    };
    return options;
}

// A shown text item reading `text`.
AppWindowDriver::Match shownText(const QString& text) {
    return [text](QQuickItem* i) {
        return i->isVisible() && i->width() > 0 && i->property("text").toString() == text;
    };
}

} // namespace

TEST(AppWindowMapDrawer, ThePlacesButtonOpensAndClosesTheListOfPlaces) {
    AppWindowDriver app(mapCell());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(QString::fromLatin1(kCell)));

    // "Office" is the first place's detail: only the list of places shows it.
    QQuickItem* places = app.waitForItem(shownText(u"4 Places"_s));
    ASSERT_TRUE(places) << "no places button in the detail sheet";
    EXPECT_FALSE(app.findItem(shownText(u"Office"_s)));
    app.click(places);
    EXPECT_TRUE(app.waitForItem(shownText(u"Office"_s))) << "the list of places did not open";

    QQuickItem* hide = app.waitForItem(shownText(u"Hide Places"_s));
    ASSERT_TRUE(hide);
    app.click(hide);
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(shownText(u"Office"_s)) == nullptr; }))
        << "the list of places did not close";
    EXPECT_TRUE(app.waitForItem(shownText(u"4 Places"_s)));
}

// Two distant places on map tiles: each pin stands at its own place, well apart, inside its tile;
// also on the tiles the grid hands from one map to the next as the page scrolls.
TEST(AppWindowMapDrawer, TwoDistantPinsOnATileStandApart) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, QString::fromLatin1(kCell));
        (*cell)["type"] = "tarvik/map";
        cell->erase("fields");
        (*cell)["widgetData"] =
            boost::json::parse(R"({"type":"map","pins":[{"lat":52.5,"lng":13.4},{"lat":48.1,"lng":11.6}]})");
        const boost::json::object map = *cell;
        auto& assets = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["assets"].as_array();
        for (int i = 0; i < 80; ++i) {
            boost::json::object more = map;
            more["id"] = "a-map-" + std::to_string(i);
            more["name"] = "Map " + std::to_string(i);
            // Tiles of every size, the smallest too.
            const int sizes[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {4, 1}};
            more["viewConfig"] =
                boost::json::object{{"widget_size", sizes[i % 5][0]}, {"widget_rows", sizes[i % 5][1]}};
            assets.push_back(std::move(more));
        }
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));

    // The pins (their dots' centres, in the window) of every map tile on screen; a tile whose two
    // pins stand together (their dots, 12 points across, touching) is named in `wrong`.
    const auto check = [&](QString* wrong) {
        const auto maps = app.findItems([](QQuickItem* i) { return i->objectName() == u"rendererMap"_s; });
        int seen = 0;
        for (QQuickItem* map : maps) {
            if (!app.isOnScreen(map) || map->width() <= 0)
                continue;
            QList<QPointF> pins;
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
                if (i->isVisible() && i->property("pinX").isValid())
                    pins << i->mapToScene(QPointF(0, 0));
                for (QQuickItem* c : i->childItems())
                    walk(c);
            };
            walk(map);
            const QRectF bounds = map->mapRectToScene(QRectF(0, 0, map->width(), map->height()));
            // Berlin lies north of Munich (and a little east): above it and right of it.
            if (pins.size() != 2 || QLineF(pins[0], pins[1]).length() < 14 || pins[0].y() >= pins[1].y() ||
                pins[0].x() <= pins[1].x() || !bounds.contains(pins[0]) || !bounds.contains(pins[1])) {
                *wrong = u"pins at"_s;
                for (const QPointF& p : pins)
                    *wrong += u" ("_s + QString::number(p.x()) + u", "_s + QString::number(p.y()) + u')';
                *wrong +=
                    u" in "_s + QString::number(bounds.width()) + u'x' + QString::number(bounds.height());
                return false;
            }
            ++seen;
        }
        return seen > 0;
    };
    QString wrong;
    EXPECT_TRUE(app.waitUntil([&] { return check(&wrong); }, std::chrono::seconds(20)))
        << wrong.toStdString();
    // Down the page a few screens, the tiles handed on from the maps above.
    const QPointF over(app.window()->width() * 0.6, app.window()->height() * 0.6);
    for (int turn = 0; turn < 6; ++turn) {
        app.wheel(over, -3);
        app.settle(std::chrono::milliseconds(100));
        EXPECT_TRUE(app.waitUntil([&] { return check(&wrong); }))
            << "turn " << turn << ": " << wrong.toStdString();
    }
}
