// The first screen at the window's opening size: the sign-in form shows whole, its last link
// included, without scrolling.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowFirstScreen, TheCreateAccountFormShowsWholeAtTheOpeningSize) {
    AppWindowDriver::Options signedOut;
    signedOut.signedIn = false;
    AppWindowDriver app(signedOut);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    EXPECT_EQ(app.window()->size(), QSize(1200, 800));
    if (!app.findItem(u"email-field"_s)) {
        ASSERT_TRUE(app.clickText(u"Continue with Email"_s));
    }
    ASSERT_TRUE(app.waitForItem(u"email-field"_s));
    const auto link = [&](const QString& text) {
        return app.findItem([text](QQuickItem* i) { return AppWindowDriver::hasText(i, text); });
    };
    if (link(u"Don't have an account? Create one"_s)) {
        ASSERT_TRUE(app.clickText(u"Don't have an account? Create one"_s));
    }
    QQuickItem* signIn = app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Already have an account? Sign in"_s); });
    ASSERT_TRUE(signIn);
    QQuickItem* scroller = app.findItem(u"login-scroller"_s);
    ASSERT_TRUE(scroller);
    app.settle(std::chrono::milliseconds(200));

    // Not scrolled, and the link lies inside the visible part of the page.
    EXPECT_EQ(scroller->property("contentY").toDouble(), 0.0);
    const QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    const QRectF linkRect = signIn->mapRectToScene(QRectF(0, 0, signIn->width(), signIn->height()));
    EXPECT_TRUE(shown.contains(linkRect))
        << "the link ends at " << linkRect.bottom() << ", the page shows to " << shown.bottom();
}
