// A browser cell in the scene grid of the real window: its page from the development server, an
// address typed into its field, and back again, all inside the tile.

#include "AppWindowDriver.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/browser/BrowserCellRegistry.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::widgets::web::BrowserCellRegistry;

namespace {

// The engine is set up before the test program makes its application object, as `tarvik` does.
const bool engineReady = [] {
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

QString pageTitle(const QString& asset) {
    QQuickItem* view = BrowserCellRegistry::shared().webViewOf(asset);
    return view && !view->property("loading").toBool() ? view->property("title").toString() : QString();
}

} // namespace

TEST(AppWindowBrowserCell, BrowsesInsideItsTile) {
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* field = app.waitForItem(u"browserAddress"_s, std::chrono::seconds(20));
    ASSERT_TRUE(field);
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    const QString start = app.server().server().url(u"/_dev/web/start"_s).toString();
    EXPECT_TRUE(app.waitUntil([&] { return field->property("text").toString() == start; }));

    app.click(field);
    ASSERT_TRUE(field->hasActiveFocus()) << "a click on the field went to the tile";
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(app.server().server().url(u"/_dev/web/weather"_s).toString());
    app.key(Qt::Key_Return);
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Weather on site"_s; }, std::chrono::seconds(30)));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) { return i->objectName() == u"sheet"_s; }));

    QQuickItem* back = app.findItem([field](QQuickItem* i) {
        return i->objectName() == u"browserBack"_s && i->parentItem() == field->parentItem();
    });
    ASSERT_TRUE(back);
    ASSERT_TRUE(app.waitUntil([&] { return back->isEnabled(); }));
    app.click(back);
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    EXPECT_TRUE(app.waitUntil([&] { return field->property("text").toString() == start; }));
}
