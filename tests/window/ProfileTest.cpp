// The sidebar's profile sheet in the real window: the profile button opens it, the signed-in
// account's row opens its page with its handle, Dark switches the window's appearance, and Done
// closes the sheet.

#include "AppWindowDriver.h"

#include "kit/theme/Theme.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* named(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([name](QQuickItem* i) { return i->objectName() == name && i->isVisible(); });
}

QQuickItem* namedStart(AppWindowDriver& app, const QString& prefix) {
    return app.waitForItem(
        [prefix](QQuickItem* i) { return i->objectName().startsWith(prefix) && i->isVisible(); });
}

} // namespace

TEST(AppWindowProfile, TheProfileButtonOpensTheAccountsAndTheirPages) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* button = named(app, u"profileButton"_s);
    ASSERT_TRUE(button);
    app.click(button);
    QQuickItem* dark = named(app, u"segment.Dark"_s);
    ASSERT_TRUE(dark) << "the profile sheet did not open";
    app.settle(std::chrono::milliseconds(300));
    app.click(dark);
    EXPECT_TRUE(app.waitUntil([] { return tarvik::kit::Theme::create(nullptr, nullptr)->dark(); }))
        << "the window did not turn dark";

    QQuickItem* row = namedStart(app, u"profile.account."_s);
    ASSERT_TRUE(row) << "the signed-in account is not listed";
    app.click(row);
    QQuickItem* field = named(app, u"profile.handleField"_s);
    ASSERT_TRUE(field) << "the account page did not open";
    EXPECT_TRUE(app.waitUntil([field] { return field->property("text").toString() == u"ada"_s; }));
    app.settle(std::chrono::milliseconds(300));
    app.click(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Accounts"_s) && i->isVisible() &&
               i->inherits("QQuickAbstractButton");
    }));
    QQuickItem* done = named(app, u"profile.done"_s);
    ASSERT_TRUE(done) << "back did not return to the list";
    app.settle(std::chrono::milliseconds(300));
    app.click(done);
    // The sheet goes away with its items once it closed.
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem([](QQuickItem* i) {
            return i->objectName() == u"profile.done"_s && i->isVisible();
        }) == nullptr;
    })) << "Done did not close the sheet";
}
