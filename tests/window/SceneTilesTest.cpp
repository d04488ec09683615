// The scene page's tiles as the real window makes them (on demand, after the page loads), and what
// lies over the page: the arrival banner and the toasts, and an expired status tile's Reconnect.

#include "AppWindowDriver.h"
#include "WindowSteps.h"
#include "support/qml/CutTexts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::checklistAsToDoList;

namespace {

// Drives the scene page through the real window and checks what a user would see of its tiles,
// banner and toasts. Each test starts its own driver; where the seed must differ, the edit goes
// into the options before the driver is built from them. Because items appear and move some time
// after the page opens, tests wait for an item, and often for it to be still, before clicking or
// measuring. Positions are compared as scene rectangles, so items with different parents share one
// coordinate system.
QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Compares only the start of the class name, because Qt appends a generated suffix to types
// defined in QML, as in ArrivalBanner_QMLTYPE_12. Another type whose name begins with the same
// word would match too.
bool isType(QQuickItem* item, const char* qmlType) {
    return QString::fromUtf8(item->metaObject()->className()).startsWith(QString::fromUtf8(qmlType));
}

// The arrival banner's card, while it shows.
QQuickItem* arrivalCard(AppWindowDriver& app) {
    QQuickItem* banner = app.findItem([](QQuickItem* i) { return isType(i, "ArrivalBanner"); });
    // A banner that exists but is not shown counts the same as no banner, so callers need to test
    // only for null.
    if (!banner || !banner->property("shown").toBool())
        return nullptr;
    // The ancestor check ties the match to the banner, since "Open" may be written elsewhere in
    // the window.
    return app.findItem([banner](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Open"_s) && banner->isAncestorOf(i);
    });
}

} // namespace

TEST(AppWindowTiles, KeyValueRowsShowTheirLabels) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* label = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Version"_s) && AppWindowDriver::isTextItem(i);
    });
    ASSERT_TRUE(label);
    // An item can exist before layout has given it a width, so this polls instead of measuring
    // once.
    EXPECT_TRUE(app.waitUntil([&] { return label->width() > 10; }))
        << "the label has no room: " << label->width();
}

// A record tile of two rows and a status tile with more details than it has room for draw the rows
// that fit whole and leave the rest out: none is cut to a sliver by the tile's edge.
TEST(AppWindowTiles, StructuredTilesDrawOnlyTheRowsThatFit) {
    AppWindowDriver::Options crowded;
    crowded.editSeed = [](boost::json::object& seed) {
        auto& record = *AppWindowDriver::sceneAsset(seed, u"a-launch-facts"_s);
        // This replaces the whole view config, while the status tile below has only its details
        // replaced and keeps its other data.
        record["viewConfig"] = {{"widget_size", 4}, {"widget_rows", 2}};
        // Two highlights, three pairs, two items and two footer entries make nine entries for a
        // tile of two rows, so some have to be left out.
        record["widgetData"] = boost::json::parse(R"({"type":"record","title":"Acme Corp",
            "highlights":[{"label":"ARR","value":"$120k","trend":"up","trend_value":"+8%"},{"label":"Seats","value":"48"}],
            "pairs":[{"key":"Owner","value":"Maya Lin"},{"key":"Plan","value":"Business"},{"key":"Renews","value":"2025-09-01"}],
            "items_title":"Open deals","items":[{"title":"Expansion","subtitle":"20 seats"},{"title":"Support add-on","detail":"$4k"}],
            "footer":[{"label":"Total","value":"$124k","emphasized":true},{"label":"Since","value":"2021"}]})");
        auto& status = *AppWindowDriver::sceneAsset(seed, u"a-launch-status"_s);
        boost::json::array details;
        for (const char* key : {"API", "Auth", "Search", "Uploads", "Billing", "Mail"})
            details.push_back({{"key", key}, {"value", "ok"}});
        status["widgetData"].as_object()["details"] = std::move(details);
    };
    AppWindowDriver app(crowded);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    for (const QString& id : {u"a-launch-facts"_s, u"a-launch-status"_s}) {
        QQuickItem* tile = app.waitForTile(id);
        ASSERT_TRUE(tile) << id.toStdString();
        app.scrollIntoView(tile);
        ASSERT_TRUE(app.waitUntilStill(tile));
        // The tile's first rows are drawn (the record's footer, the status's first detail)...
        const QString first = id == u"a-launch-facts"_s ? u"Total"_s : u"API"_s;
        // Without this wait a tile that has drawn nothing would pass, since it has no text to be
        // cut. The match must lie within the tile because the same word may stand elsewhere on the
        // page.
        ASSERT_TRUE(app.waitForItem([&](QQuickItem* i) {
            return AppWindowDriver::hasText(i, first) && i->isVisible() && AppWindowDriver::isWithin(i, tile);
        })) << id.toStdString();
        app.settle(std::chrono::milliseconds(100));
        // ...and none is cut through.
        const QStringList cut = tarvik::testing::cutTexts(tile);
        // A failed expectation does not end the loop, so the second tile is still checked when the
        // first has cut texts.
        EXPECT_TRUE(cut.isEmpty()) << id.toStdString() << ": " << cut.join(u", "_s).toStdString();
    }
}

// An expired status tile offers Reconnect: a click on it opens the add-to-scene sheet, where the
// provider is signed in again, and does not also open the cell under it.
TEST(AppWindowTiles, AnExpiredStatusTilesReconnectOpensTheCatalogueAndNotTheCell) {
    AppWindowDriver::Options expired;
    expired.editSeed = [](boost::json::object& seed) {
        auto& cell = *AppWindowDriver::sceneAsset(seed, u"a-launch-status"_s);
        // Only the state changes; the rest of the seeded widget data stays as it was.
        cell["widgetData"].as_object()["state"] = "expired";
        cell["viewConfig"].as_object()["widget_rows"] = 2; // room for the button under the message
    };
    AppWindowDriver app(expired);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-status"_s);
    ASSERT_TRUE(tile);
    app.scrollIntoView(tile);
    QQuickItem* button = app.waitForItem([tile](QQuickItem* i) {
        return i->objectName() == u"reconnectButton"_s && i->isVisible() &&
               AppWindowDriver::isWithin(i, tile);
    });
    ASSERT_TRUE(button) << "no Reconnect on the expired tile";
    // The click is aimed at a place in the window, so a button that is still moving or lies off
    // screen could be missed.
    ASSERT_TRUE(app.waitUntilStill(button));
    ASSERT_TRUE(app.isOnScreen(button));

    app.click(button);
    EXPECT_TRUE(app.waitForShown(u"tile_markets"_s)) << "the add-to-scene sheet did not open";
    // The next check expects something not to happen. The pause gives a wrongly opened detail
    // sheet time to appear; checked at once, it would pass too early.
    app.settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"widgetDetailSheet"_s && i->width() > 0;
    })) << "the click also opened the cell";
    // The server's log is a second witness: it shows an attempt to open the cell even if no sheet
    // came up.
    EXPECT_TRUE(app.server().server().requestsTo("POST", u"/api/scenes/:s/cells/:c/open"_s).isEmpty());
}

TEST(AppWindowTiles, AFailedQuickAddKeepsTheTextAndTheToastShowsBesideTheBanner) {
    AppWindowDriver::Options todo;
    todo.editSeed = checklistAsToDoList;
    AppWindowDriver app(todo);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The error has to be in place before Return sends the action. The pattern's placeholders make
    // it apply to whichever asset and action the field uses.
    app.server().server().respond("POST", u"/api/assets/:asset/actions/:action"_s,
                                  tarvik::testing::Response::error(500, u"no"_s));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* field = app.waitForItem(
        [](QQuickItem* i) { return i->property("placeholderText").toString() == u"Add a todo"_s; });
    ASSERT_TRUE(field);
    app.click(field);
    app.type(u"milk"_s);
    app.key(Qt::Key_Return);
    // Requiring a QQuickText makes the rectangle measured below that of the message itself, not of
    // an item around it.
    QQuickItem* toast = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Failed to add todo"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(toast);
    app.settle(std::chrono::milliseconds(500)); // the toast's entrance
    EXPECT_EQ(field->property("text").toString(), u"milk"_s) << "the typed text was lost";
    // The banner need not be showing at this point; without it there is nothing to overlap and
    // only the kept text is tested.
    if (QQuickItem* card = arrivalCard(app)) {
        // The card is grown by 8 on every side, so near misses count as overlap. With a card
        // ending at y = 100, a toast below it starting at 105 fails and one starting at 108
        // passes, as touching edges do not intersect.
        EXPECT_FALSE(sceneRect(toast).intersects(sceneRect(card).adjusted(-8, -8, 8, 8)))
            << "the toast hides under the arrival banner";
    }
}

TEST(AppWindowTiles, TheArrivalBannerLeavesThePagesToolbarUsable) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* card = nullptr;
    // The assignment inside the condition keeps the card found by the last poll. Passing here also
    // means the banner exists, which the lookup below relies on.
    ASSERT_TRUE(app.waitUntil([&] { return (card = arrivalCard(app)) != nullptr; })) << "the seed's arrival";
    app.settle(std::chrono::milliseconds(500));
    QQuickItem* banner = app.findItem([](QQuickItem* i) { return isType(i, "ArrivalBanner"); });
    const QRectF bannerArea = sceneRect(banner);
    for (const char* symbol : {"gearshape", "plus"}) {
        QQuickItem* button = app.findItem([symbol](QQuickItem* i) {
            return i->property("symbol").toString() == QString::fromUtf8(symbol);
        });
        ASSERT_TRUE(button) << symbol;
        // One unit of slack absorbs rounding: with the banner's bottom at 60, a button top of 59
        // passes and 58 fails.
        EXPECT_GE(sceneRect(button).top(), bannerArea.bottom() - 1) << symbol << " is under the banner";
    }
}

TEST(AppWindowTiles, PickingASearchHitOpensItsCell) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* search = app.waitForItem(
        [](QQuickItem* i) { return i->property("placeholderText").toString() == u"Search"_s; });
    ASSERT_TRUE(search);
    app.click(search);
    app.type(u"Release facts"_s);
    // The index property separates a row of the result list from other items with the same title,
    // as reading a property an item lacks gives an invalid value.
    QQuickItem* hit = app.waitForItem([](QQuickItem* i) {
        return i->property("title").toString() == u"Release facts"_s && i->property("index").isValid();
    });
    ASSERT_TRUE(hit) << "no search hit";
    app.click(hit);
    // The cell's detail sheet, over the page of its scene.
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return isType(i, "WidgetDetailSheet") && i->width() > 0;
    })) << "the hit's cell was not opened";
}

// A collaborator's new cell shows as a tile of the open page, and a cell they remove leaves it,
// while the page's other tiles stay.
TEST(AppWindowTiles, ACollaboratorsNewCellShowsAndTheirRemovedCellLeaves) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // Both tiles must be seen first; otherwise the later check that the removed one is gone could
    // pass on a tile that never appeared.
    ASSERT_TRUE(app.waitForTile(u"a-launch-facts"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-status"_s));

    // The cell is made directly in the server's data, not through the window, which stands in for
    // another person's change.
    const auto made = app.server().cells().create(
        u"s-launch"_s,
        boost::json::object{{"name", "Review owners"},
                            {"type", "github/repository"},
                            {"externalId", "review-owners"},
                            {"metadata", {{"owner", "Dana"}}},
                            {"view_config", {{"widget_size", 2}, {"widget_rows", 1}, {"sort_order", -1}}}});
    ASSERT_TRUE(made);
    // The id comes from the created record, so the tile is looked up by what the server assigned.
    const QString madeId = QString::fromUtf8(made->at("id").as_string().c_str());
    app.server().pulseScene(u"s-launch"_s);
    QQuickItem* tile = app.waitForTile(madeId);
    ASSERT_TRUE(tile) << "the new cell has no tile";
    // "Dana" comes from the new cell's metadata, so finding it shows that the tile is filled and
    // not just an empty frame.
    EXPECT_TRUE(app.waitForItem([tile](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Dana"_s) && AppWindowDriver::isWithin(i, tile);
    })) << "the new tile does not show the cell";

    ASSERT_TRUE(app.server().cells().remove(u"s-launch"_s, u"a-launch-facts"_s));
    app.server().pulseScene(u"s-launch"_s);
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem([](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-facts"_s); });
    })) << "the removed cell's tile stays";
    // These two lookups do not wait: the other tiles must be present at the moment the removed one
    // is found gone, so a page that dropped them all for a while would fail.
    EXPECT_TRUE(app.findItem([&](QQuickItem* i) { return AppWindowDriver::isTileOf(i, madeId); }));
    EXPECT_TRUE(
        app.findItem([](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-status"_s); }));
}
