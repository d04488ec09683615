// The first screen at the window's opening size: the sign-in form shows whole, its last link
// included, without scrolling; and the root view the start made ahead of the window is the one
// the window shows.

#include "AppWindowDriver.h"

#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"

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

namespace {

bool isRootView(QQuickItem* item) {
    return QString::fromUtf8(item->metaObject()->className()).startsWith(u"RootView_"_s);
}

} // namespace

// The start makes the window's root view before the window, while the GL driver loads: the window
// holds that one view, which fills its content area and follows the window's pages and width.
TEST(AppWindowFirstScreen, TheWindowHoldsTheRootViewTheStartMadeAheadOfIt) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickWindow* window = app.window();
    QQuickItem elsewhere;
    EXPECT_FALSE(app.services().context().placeRootView(&elsewhere)) << "the view made ahead was left over";
    QList<QQuickItem*> views = app.findItems(isRootView);
    ASSERT_EQ(views.size(), 1);
    QQuickItem* view = views.front();
    const auto fillsItsPlace = [&] {
        return view->parentItem() && view->size() == view->parentItem()->size() &&
               view->width() == window->width();
    };
    EXPECT_TRUE(fillsItsPlace()) << view->width() << " x " << view->height();
    // The detail column shows the window's scene page, made after the first frame.
    EXPECT_EQ(view->property("detailPage"), window->property("detailPage"));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Launch plan"_s); }));

    // Narrowed, the same view shows the stack of pages.
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    window->resize(600, 800);
    ASSERT_TRUE(app.waitUntil([&] { return main.compact(); }));
    app.settle();
    views = app.findItems(isRootView);
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.front(), view);
    EXPECT_TRUE(fillsItsPlace()) << view->width() << " x " << view->height();
}
