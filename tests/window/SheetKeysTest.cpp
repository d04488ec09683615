// Modal sheets and the keyboard in the program's real window: a sheet without a field of its own
// takes the keys as it opens, so Escape closes it and what is typed while it shows does not reach
// the composer beneath.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::locationsOn;
using tarvik::testing::openWorldSettings;
using tarvik::testing::sceneBar;
using tarvik::testing::textViewOf;

namespace {

bool textShows(AppWindowDriver& app, const QString& text) {
    return app.findItem([&](QQuickItem* i) {
        if (!AppWindowDriver::isTextItem(i) || !AppWindowDriver::hasText(i, text))
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (!p->isVisible())
                return false;
        return true;
    }) != nullptr;
}

} // namespace

// Each sheet opens over Launch plan with a draft in its composer. The window narrows past the split
// layout with the sheet open and the sheet stays; a key typed then changes no draft; Escape closes
// the sheet and sends nothing.
TEST(AppWindowSheetKeys, EscapeClosesASheetThatNoKeyPasses) {
    struct Case {
        const char* name;
        AppWindowDriver::Options options;
        std::function<bool(AppWindowDriver&)> open;
        std::function<bool(AppWindowDriver&)> shows; // whether the sheet shows
    };
    const auto showsText = [](QString text) {
        return [text](AppWindowDriver& app) { return textShows(app, text); };
    };
    const std::vector<Case> cases = {
        {"the sidebar's Move to World sheet",
         {},
         [](AppWindowDriver& app) {
             return app.pickFromMenu(
                 [&] {
                     QQuickItem* row = app.waitForItem([](QQuickItem* i) {
                         return i->property("name").toString() == u"Research"_s &&
                                i->property("sceneId").isValid() && i->isVisible();
                     });
                     return row && app.rightClick(row);
                 },
                 u"Move to World"_s);
         },
         showsText(u"Move Research"_s)},
        {"the world settings",
         {},
         openWorldSettings,
         [](AppWindowDriver& app) {
             QQuickItem* close = app.findItem(u"closeWorldSettings"_s);
             return close && close->isVisible();
         }},
        {"the composer's location sheet", locationsOn(),
         [](AppWindowDriver& app) {
             QQuickItem* plus = app.waitForItem(u"composer.plus"_s);
             if (!plus)
                 return false;
             app.click(plus);
             QQuickItem* location = app.waitForItem(u"composer.location"_s);
             if (!location || !app.waitUntilStill(location))
                 return false;
             app.click(location);
             return true;
         },
         showsText(u"Add Location"_s)},
    };
    for (const Case& c : cases)
        [&] {
            SCOPED_TRACE(c.name);
            AppWindowDriver app(c.options);
            ASSERT_TRUE(app.start()) << app.failure().toStdString();
            ASSERT_TRUE(app.openScene(u"Launch plan"_s));
            QQuickItem* bar = sceneBar(app);
            ASSERT_TRUE(bar);
            QPointer<QQuickItem> field = textViewOf(bar);
            ASSERT_TRUE(field);
            app.click(field);
            app.type(u"Meet at"_s);
            ASSERT_EQ(field->property("text").toString(), u"Meet at"_s);

            ASSERT_TRUE(c.open(app)) << "nothing to open the sheet with";
            ASSERT_TRUE(app.waitUntil([&] { return c.shows(app); })) << "the sheet did not open";
            app.settle(300ms);
            ASSERT_TRUE(app.setWindowWidth(600));
            app.settle(200ms);
            EXPECT_TRUE(c.shows(app)) << "the sheet went as the window narrowed";
            app.type(u"x"_s);
            app.settle(100ms);
            EXPECT_EQ(field->property("text").toString(), u"Meet at"_s) << "a key went past the sheet";

            const auto before = app.server().server().requestCount();
            app.key(Qt::Key_Escape);
            EXPECT_TRUE(app.waitUntil([&] { return !c.shows(app); })) << "Escape did not close it";
            app.settle(300ms);
            for (const auto& r : app.server().server().requests().mid(before))
                EXPECT_TRUE(r.method == "GET") << r.method.toStdString() << ' ' << r.path.toStdString();
        }();
}
