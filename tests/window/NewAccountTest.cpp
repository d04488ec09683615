// A new account made in the real window starts with nothing of anyone else's: the main window and
// the tray panel show their no-world pages, and the account's first world is the only one listed.

#include "AppWindowDriver.h"

#include "program/AppProgram.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellServices.h"
#include "shell/tray/TrayPanel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

bool showsText(QQuickItem* i, const QString& text) {
    return AppWindowDriver::hasText(i, text) && AppWindowDriver::isTextItem(i);
}

// The first shown item of the panel's window that shows `text`.
QQuickItem* inPanel(QQuickWindow* panel, const QString& text) {
    // The search starts at the panel window's own content, so matching text in the main window
    // cannot satisfy it.
    return AppWindowDriver::findUnder(panel->contentItem(), [&](QQuickItem* i) {
        if (!showsText(i, text) || i->width() <= 0)
            return false;
        // One hidden ancestor is enough to rule the item out, so text on a page the panel holds
        // but does not show is not counted.
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (!p->isVisible())
                return false;
        return true;
    });
}

} // namespace

TEST(AppWindowNewAccount, ANewAccountSeesOnlyWhatItMakes) {
    AppWindowDriver::Options options;
    // Starting signed out makes the test go through the registration form.
    options.signedIn = false;
    options.assumeTray = true;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The email form may be showing already; the button is clicked only when its field is absent.
    if (!app.findItem(u"email-field"_s)) {
        ASSERT_TRUE(app.clickText(u"Continue with Email"_s));
    }
    QQuickItem* name = app.waitForItem(u"name-field"_s);
    ASSERT_TRUE(name) << "the form does not offer a new account";
    app.click(name);
    app.type(u"Lin Park"_s);
    app.click(app.waitForItem(u"email-field"_s));
    app.type(u"lin@tarvik.test"_s);
    app.click(app.waitForItem(u"password-field"_s));
    app.type(u"long enough"_s);
    app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitUntil([&] { return app.services().auth().isAuthenticated(); }));
    // Being authenticated does not tell a new account from an existing one; the single register
    // request does, and shows the form was submitted once.
    ASSERT_EQ(app.server().server().requestsTo("POST", u"/auth/register"_s).size(), 1);

    // The world list and the arrivals have loaded, and hold nothing.
    ASSERT_TRUE(app.waitUntil(
        [&] { return !app.server().server().requestsTo("GET", u"/api/me/arrivals"_s).isEmpty(); }));
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) { return showsText(i, u"No World"_s); }));
    // Absence cannot be waited for, so this pause gives late content time to appear before the
    // seeded texts are looked for.
    app.settle(std::chrono::milliseconds(300));
    for (const QString& seeded :
         {u"Studio"_s, u"Launch plan"_s, u"Home"_s, u"Grace Hopper added you to Launch plan in Studio"_s})
        EXPECT_FALSE(app.findItem([&](QQuickItem* i) { return showsText(i, seeded); }))
            << seeded.toStdString();

    tarvik::shell::TrayPanel* tray = app.program().shell().tray();
    // The order matters: the tray is installed before show(), and window() may be null until then,
    // so the pointer is taken only once the window is exposed.
    ASSERT_TRUE(app.waitUntil([&] { return tray->isInstalled(); }));
    tray->show();
    ASSERT_TRUE(app.waitUntil([&] { return tray->window() && tray->window()->isExposed(); }));
    QQuickWindow* panel = tray->window();
    EXPECT_TRUE(app.waitUntil([&] { return inPanel(panel, u"No workspace"_s) != nullptr; }))
        << "the panel shows no no-workspace page";
    // The panel is put away and the main window made active again before the world's name is typed
    // into it.
    tray->hide();
    app.window()->requestActivate();
    ASSERT_TRUE(app.waitUntil([&] { return app.window()->isActive(); }));

    // The account's first world, made from the no-world page, is the one world it has.
    ASSERT_TRUE(app.clickText(u"New World"_s));
    QQuickItem* field = app.waitForItem(u"worldNameField"_s);
    ASSERT_TRUE(field);
    app.click(field);
    app.type(u"Garden club"_s);
    QQuickItem* create = app.waitForItem(u"createWorldButton"_s);
    // The null check comes first, so the wait never dereferences a missing button. The click is
    // held back until the button is enabled.
    ASSERT_TRUE(create && app.waitUntil([create] { return create->isEnabled(); }));
    app.click(create);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) { return showsText(i, u"No Scenes"_s); }))
        << "the new world's empty scene list does not show";
    QQuickItem* switcher = app.waitForItem(u"worldSwitcherButton"_s);
    ASSERT_TRUE(switcher);
    app.click(switcher);
    // A valid "archived" property marks a world's row, even when its value is false. Waiting for
    // the new row keeps the count below from running on a list still being filled.
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Garden club"_s && i->property("archived").isValid();
    }));
    // Counts rows that are named and not archived: Garden club alone gives 1, and a seeded world
    // listed beside it would give 2.
    EXPECT_EQ(app.findItems([](QQuickItem* i) {
                     return i->property("archived").isValid() && !i->property("archived").toBool() &&
                            !i->property("name").toString().isEmpty();
                 })
                  .size(),
              1);
    app.key(Qt::Key_Escape);
}
