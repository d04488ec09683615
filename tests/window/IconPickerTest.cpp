// The icon picker in the real window, opened from the New Scene sheet: it asks the server for the
// icon catalogue when it appears, fills in while open, makes only the rows in view, and a picked
// symbol becomes the scene's. The tap that opens it reaches nothing beneath the sheet.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

constexpr int groups = 40;

// Forty groups of eight symbols, the last one holding "globe" alone.
boost::json::value largeCatalogue() {
    boost::json::array scene;
    for (int g = 1; g < groups; ++g)
        scene.push_back(
            {{"name", "Group " + std::to_string(g)},
             {"icons",
              {"flag", "hammer", "books.vertical", "cart", "lightbulb", "sparkles", "star", "house"}}});
    scene.push_back({{"name", "Last group"}, {"icons", {"globe"}}});
    return boost::json::object{{"sceneIcons", scene}, {"tintColors", boost::json::array()}};
}

} // namespace

TEST(AppWindowIconPicker, LoadsTheCatalogueWhenItAppearsAndMakesOnlyTheRowsInView) {
    AppWindowDriver::Options options;
    options.prepare = [](tarvik::devserver::DevServer& dev) { dev.services().setIcons(largeCatalogue()); };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const auto iconRequests = [&] { return app.server().server().requestsTo("GET", u"/api/icons"_s).size(); };
    EXPECT_EQ(iconRequests(), 0u) << "the catalogue was asked for before any picker appeared";

    QQuickItem* plus = app.waitForItem(u"newSceneButton"_s);
    ASSERT_TRUE(plus);
    app.click(plus);
    QQuickItem* iconButton = app.waitForItem(u"sceneIconButton"_s);
    ASSERT_TRUE(iconButton) << "the New Scene sheet did not open";
    app.click(iconButton);
    // The tap is the sheet's alone: the cell beneath the sheet opens nothing.
    EXPECT_FALSE(app.findItem(u"widgetDetailSheet"_s)) << "the tap on the icon also opened the cell beneath";

    // The picker, opened over an empty catalogue, fills in from the server while it is open.
    QQuickItem* list = app.waitForItem(u"iconPickerList"_s);
    ASSERT_TRUE(list) << "the icon picker did not open";
    EXPECT_TRUE(app.waitUntil([&] { return iconRequests() == 1u; }))
        << "the picker did not load the catalogue";
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Group 1"_s); }))
        << "the catalogue did not reach the open picker";
    const auto tiles = [&] {
        return app.findItems([](QQuickItem* i) { return i->objectName() == u"iconPickerTile"_s; }).size();
    };
    EXPECT_GT(tiles(), 0);
    EXPECT_LT(tiles(), 120) << "tiles far below the picker's fold were made at once (of "
                            << (groups - 1) * 8 + 1 << ")";

    // The last group shows once scrolled to, and its symbol is picked.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    app.settle(std::chrono::milliseconds(200)); // rows met on the way correct the list's estimate
    QQuickItem* globe = app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"iconPickerTile"_s && i->property("modelData").toString() == u"globe"_s;
    });
    ASSERT_TRUE(globe) << "the last group did not show at the end of the list";
    EXPECT_TRUE(app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Last group"_s); }));
    app.click(globe);
    EXPECT_TRUE(app.waitUntil([list] { return !list->isVisible(); }))
        << "picking a symbol left the picker open";
    EXPECT_TRUE(app.waitForItem([iconButton](QQuickItem* i) {
        return AppWindowDriver::isWithin(i, iconButton) && i->property("name").toString() == u"globe"_s;
    })) << "the sheet does not show the picked symbol";
    EXPECT_EQ(iconRequests(), 1u);
}
