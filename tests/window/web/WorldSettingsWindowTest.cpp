// A world's settings in the real window, opened from the world switcher before anything else has
// been looked at: the owner's Delete block is on the General page at once, and the Design page's
// preview draws the server's pages as a scene's does.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"
#include "window/WindowSteps.h"

#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using tarvik::testing::openWorldDesign;
using tarvik::testing::openWorldSettings;

namespace {} // namespace

TEST(AppWindowWorldSettings, TheOwnersDeleteBlockShowsBeforeTheMembersAreLoaded) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    // The signed-in person owns Studio; the Members page has never been opened.
    QQuickItem* remove = app.waitForShown(u"deleteWorldButton"_s);
    ASSERT_TRUE(remove) << "the owner has no Delete world";
    EXPECT_TRUE(remove->isEnabled()) << "Studio is not the only world";
}

TEST(AppWindowWorldSettings, TheDesignPreviewDrawsTheServersPages) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldDesign(app)) << "the world's Design settings did not open";
    ASSERT_TRUE(app.waitForShown(u"previewGrid"_s)) << "no preview on the Design page";
    // Each tile of the grid holds a web view that loads a preview page of the server.
    QQuickItem* page = app.waitForItem(
        [&app](QQuickItem* i) {
            return i->inherits("QQuickWebEngineView") && !i->property("loading").toBool() &&
                   i->property("url").toUrl().isValid() && !i->property("url").toUrl().isEmpty() &&
                   AppWindowDriver::isWithin(i, app.findItem(u"previewGrid"_s));
        },
        30s);
    ASSERT_TRUE(page) << "the preview's pages are blank";
    EXPECT_EQ(page->property("url").toUrl().host(), app.server().server().baseUrl().host());
}
