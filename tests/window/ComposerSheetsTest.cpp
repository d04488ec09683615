// The scene composer's plus menu in the program's real window: "Location" opens the location
// sheet where the world turns it on, and a place found there becomes an attachment; "Photos…"
// opens the photo sheet.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::locationsOn;

namespace {

QQuickItem* openPlusMenu(AppWindowDriver& app) {
    QQuickItem* plus = app.waitForItem(u"composer.plus"_s);
    if (!plus)
        return nullptr;
    app.settle(std::chrono::milliseconds(200));
    app.click(plus);
    return app.waitForItem(u"composer.screenshot"_s);
}

} // namespace

TEST(AppWindowComposer, APlaceFoundInTheLocationSheetBecomesAnAttachment) {
    AppWindowDriver app(locationsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openPlusMenu(app)) << "the plus menu did not open";
    QQuickItem* item = app.waitForItem(u"composer.location"_s);
    ASSERT_TRUE(item) << "no Location item although the world turns it on";
    app.click(item);
    const auto sheetShown = [&] {
        return app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Add Location"_s); }) !=
               nullptr;
    };
    ASSERT_TRUE(app.waitUntil(sheetShown)) << "the location sheet did not open";

    // The sheet's "Search" segment (the window's overlay comes after the page).
    const auto searches =
        app.findItems([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Search"_s); });
    ASSERT_FALSE(searches.isEmpty());
    app.click(searches.back());
    QQuickItem* field = app.waitForItem([](QQuickItem* i) {
        return i->property("placeholderText").toString() == u"Search for a place..."_s;
    });
    ASSERT_TRUE(field);
    app.click(field);
    app.type(u"coffee"_s);
    ASSERT_TRUE(app.clickText(u"Blue Door Coffee"_s, std::chrono::seconds(10))) << "no search results";
    EXPECT_TRUE(app.waitUntil([&] { return !sheetShown(); })) << "the sheet stayed open after the pick";
    // With the sheet gone, the place's name shows only on its attachment chip.
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Blue Door Coffee"_s);
    })) << "no attachment chip for the place";
}

TEST(AppWindowComposer, WithoutTheWorldsFlagThereIsNoLocationAndPhotosOpensThePhotoSheet) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openPlusMenu(app));
    EXPECT_FALSE(app.findItem(u"composer.location"_s));
    QQuickItem* photos = app.waitForItem(u"composer.photos"_s);
    ASSERT_TRUE(photos) << "no Photos… item for an agent that takes pictures";
    app.click(photos);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return QString::fromLatin1(i->metaObject()->className()).contains(u"FileDialog"_s);
    })) << "the photo sheet did not open";
}
