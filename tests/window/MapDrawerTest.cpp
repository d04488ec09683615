// A map cell in the real window: its detail sheet draws the map in full, and the places button
// opens the list of its places and closes it again.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <gtest/gtest.h>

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
