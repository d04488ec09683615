// The sidebar's profile sheet in the real window: the profile button opens it, the signed-in
// account's row opens its page with its handle, Dark switches the window's appearance, and Done
// closes the sheet, as Escape does; Add Account checks the server and signs in a second person;
// the writing-rules editor draws each note's symbol beside its line. Resting the pointer on the
// button tells what it does, and the help goes once the pointer leaves.

#include "AppWindowDriver.h"

#include "kit/theme/Theme.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellServices.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* namedStart(AppWindowDriver& app, const QString& prefix) {
    return app.waitForItem(
        [prefix](QQuickItem* i) { return i->objectName().startsWith(prefix) && i->isVisible(); });
}

} // namespace

TEST(AppWindowProfile, TheProfileButtonOpensTheAccountsAndTheirPages) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* button = app.waitForItem(u"profileButton"_s);
    ASSERT_TRUE(button);
    app.click(button);
    QQuickItem* dark = app.waitForItem(u"segment.Dark"_s);
    ASSERT_TRUE(dark) << "the profile sheet did not open";
    app.settle(std::chrono::milliseconds(300));
    app.click(dark);
    EXPECT_TRUE(app.waitUntil([] { return tarvik::kit::Theme::create(nullptr, nullptr)->dark(); }))
        << "the window did not turn dark";

    QQuickItem* row = namedStart(app, u"profile.account."_s);
    ASSERT_TRUE(row) << "the signed-in account is not listed";
    app.click(row);
    QQuickItem* field = app.waitForItem(u"profile.handleField"_s);
    ASSERT_TRUE(field) << "the account page did not open";
    EXPECT_TRUE(app.waitUntil([field] { return field->property("text").toString() == u"ada"_s; }));
    app.settle(std::chrono::milliseconds(300));
    app.click(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Accounts"_s) && i->isVisible() &&
               i->inherits("QQuickAbstractButton");
    }));
    QQuickItem* done = app.waitForItem(u"profile.done"_s);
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

TEST(AppWindowProfile, RestingOnTheProfileButtonShowsItsHelpUntilThePointerLeaves) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* button = app.waitForItem(u"profileButton"_s);
    ASSERT_TRUE(button && app.waitUntilStill(button));
    const auto help = [&app] {
        return app.findItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Profile"_s) && i->isVisible() && i->inherits("QQuickText");
        });
    };
    EXPECT_EQ(help(), nullptr) << "help shown before the pointer came";
    QTest::mouseMove(app.window(), app.centerOf(button).toPoint());
    EXPECT_TRUE(app.waitUntil([&] { return help() != nullptr; })) << "no help on the profile button";
    // The pointer goes on to the scene list: the help goes, and comes back on the next rest.
    QTest::mouseMove(app.window(), app.centerOf(app.waitForItem(u"sidebarSceneList"_s)).toPoint());
    EXPECT_TRUE(app.waitUntil([&] { return help() == nullptr; })) << "the help stayed";
    QTest::mouseMove(app.window(), app.centerOf(button).toPoint());
    EXPECT_TRUE(app.waitUntil([&] { return help() != nullptr; })) << "no help on the second rest";
    // Nothing was opened by the rests.
    EXPECT_EQ(app.findItem(u"profile.done"_s), nullptr);
}

// Escape closes the sheet, from its list and from an account's page in a window narrowed with the
// sheet open.
TEST(AppWindowProfile, EscapeClosesTheSheet) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The list's Done, or the account page's handle field.
    const auto sheetShows = [&app] {
        return app.findItem([](QQuickItem* i) {
            return (i->objectName() == u"profile.done"_s || i->objectName() == u"profile.handleField"_s) &&
                   i->isVisible();
        }) != nullptr;
    };
    for (const bool onAccountPage : {false, true}) {
        SCOPED_TRACE(onAccountPage ? "on the account's page" : "on the list");
        QQuickItem* button = app.waitForItem(u"profileButton"_s);
        ASSERT_TRUE(button);
        app.click(button);
        ASSERT_TRUE(app.waitForItem(u"segment.Dark"_s)) << "the profile sheet did not open";
        app.settle(std::chrono::milliseconds(300));
        if (onAccountPage) {
            QQuickItem* row = namedStart(app, u"profile.account."_s);
            ASSERT_TRUE(row);
            app.click(row);
            ASSERT_TRUE(app.waitForItem(u"profile.handleField"_s)) << "the account page did not open";
            app.settle(std::chrono::milliseconds(300));
            // Narrowed past the split layout with the sheet open, the sheet stays and keeps the keys.
            ASSERT_TRUE(app.setWindowWidth(600));
            EXPECT_TRUE(sheetShows()) << "the sheet went as the window narrowed";
        }
        ASSERT_TRUE(sheetShows());
        app.key(Qt::Key_Escape);
        EXPECT_TRUE(app.waitUntil([&] { return !sheetShows(); })) << "Escape did not close the sheet";
        app.settle(std::chrono::milliseconds(300));
    }
    // Opened again in the wide window, it starts from its list.
    ASSERT_TRUE(app.setWindowWidth(1200));
    QQuickItem* button = app.waitForItem(u"profileButton"_s);
    ASSERT_TRUE(button);
    app.click(button);
    EXPECT_TRUE(app.waitForItem(u"profile.done"_s));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"profile.handleField"_s && i->isVisible();
    })) << "the sheet opened on the account's page";
}

// Add Account on the same server: the server check opens the sign-in form inside the sheet, Cancel
// leaves the first account active, signing in as the server's second person lists both, and Sign
// Out From All Accounts leaves none.
TEST(AppWindowProfile, AddAccountChecksTheServerThenSignsInASecondPerson) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& config = app.services().appServices().serverConfig();
    const auto first = config.activeAccountId();
    ASSERT_TRUE(first);
    const QString address = app.server().server().baseUrl().toString();

    app.click(app.waitForItem(u"profileButton"_s));
    ASSERT_TRUE(app.waitForItem(u"profile.done"_s)) << "the profile sheet did not open";
    app.settle(std::chrono::milliseconds(300));
    auto openSignIn = [&] {
        QQuickItem* add = app.waitForItem(u"profile.addAccount"_s);
        if (!add)
            return false;
        app.scrollIntoView(add);
        app.click(add);
        QQuickItem* field = app.waitForItem(u"addServer.address"_s);
        if (!field)
            return false;
        app.settle(std::chrono::milliseconds(300));
        app.click(field);
        app.type(address);
        app.click(app.waitForItem(u"addServer.connect"_s));
        return app.waitForItem([](QQuickItem* i) {
            return (i->objectName() == u"email-field"_s ||
                    AppWindowDriver::hasText(i, u"Continue with Email"_s)) &&
                   i->isVisible();
        }) != nullptr;
    };
    ASSERT_TRUE(openSignIn()) << "the sign-in for the checked server did not show";
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"addServer.warning"_s && i->isVisible();
    })) << "the development server answers its check";

    ASSERT_TRUE(app.clickText(u"Cancel"_s));
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return i->objectName() == u"email-field"_s && i->isVisible(); });
    })) << "Cancel did not close the add-account sheet";
    EXPECT_EQ(config.activeAccountId(), first);
    EXPECT_EQ(config.accounts().size(), 1u);

    ASSERT_TRUE(openSignIn());
    if (!app.findItem(u"email-field"_s)) {
        ASSERT_TRUE(app.clickText(u"Continue with Email"_s));
    }
    QQuickItem* email = app.waitForItem(u"email-field"_s);
    ASSERT_TRUE(email);
    if (app.findItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Already have an account? Sign in"_s) && i->isVisible();
        })) {
        ASSERT_TRUE(app.clickText(u"Already have an account? Sign in"_s));
    }
    app.click(email);
    app.type(u"grace@tarvik.test"_s);
    app.click(app.waitForItem(u"password-field"_s));
    app.type(app.password());
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] { return config.accounts().size() == 2; }))
        << "the second account was not added";
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItems([](QQuickItem* i) {
                      return i->objectName().startsWith(u"profile.account."_s) && i->isVisible();
                  })
                   .size() == 2;
    })) << "the profile sheet does not list both accounts";
    EXPECT_NE(config.activeAccountId(), first) << "the new account is the active one";

    // Her page shows what signing up with GitHub and an API key bring: the GitHub permissions and
    // the key, masked, which its row copies.
    const auto second = config.activeAccountId();
    ASSERT_TRUE(second);
    QQuickItem* secondRow = app.waitForItem(u"profile.account."_s + *second);
    ASSERT_TRUE(secondRow) << "her account has no row";
    app.click(secondRow);
    QQuickItem* copyKey = app.waitForItem(u"profile.copyAPIKey"_s);
    ASSERT_TRUE(copyKey) << "her page shows no API key";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"GitHub Permissions"_s) && i->isVisible();
    })) << "her page shows no GitHub permissions";
    EXPECT_FALSE(AppWindowDriver::findUnder(copyKey, [](QQuickItem* i) {
        return i->property("text").toString().contains(u"5f2c9a71e4b04d38a6c1"_s);
    })) << "the key is shown whole";
    QGuiApplication::clipboard()->clear();
    // The sheet's pages take no input while one slides in.
    QQuickItem* pages = copyKey;
    while (pages && !pages->inherits("QQuickStackView"))
        pages = pages->parentItem();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(app.waitUntil([pages] { return !pages->property("busy").toBool(); }));
    app.click(copyKey);
    EXPECT_TRUE(app.waitUntil([] {
        return QGuiApplication::clipboard()->text() == u"tvk_dev_5f2c9a71e4b04d38a6c1"_s;
    })) << "the key was not copied: "
        << QGuiApplication::clipboard()->text().toStdString();
    app.settle(std::chrono::milliseconds(300));
    app.click(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Accounts"_s) && i->isVisible() &&
               i->inherits("QQuickAbstractButton");
    }));
    ASSERT_TRUE(app.waitForItem(u"profile.done"_s)) << "back did not return to the list";
    app.settle(std::chrono::milliseconds(300));

    // With two accounts the sheet offers signing out of both at once.
    QQuickItem* signOutAll = app.waitForItem(u"profile.signOutAll"_s);
    ASSERT_TRUE(signOutAll) << "Sign Out From All Accounts is not offered with two accounts";
    app.scrollIntoView(signOutAll);
    app.click(signOutAll);
    EXPECT_TRUE(app.waitUntil([&] { return config.accounts().empty(); }));
    EXPECT_FALSE(app.services().auth().isAuthenticated());
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return (i->objectName() == u"email-field"_s ||
                AppWindowDriver::hasText(i, u"Continue with Email"_s)) &&
               i->isVisible();
    })) << "the sign-in screen did not show";
}

// The account page's buttons in the window: the per-card languages are reset, and Sign Out of the
// only account closes the sheet and shows the sign-in screen.
TEST(AppWindowProfile, TheAccountPageResetsCardLanguagesAndSignsOut) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto* languages = tarvik::widgets::web::TranslationStore::shared();
    ASSERT_TRUE(languages);
    languages->setOverride(u"de"_s, u"cell-1"_s);

    app.click(app.waitForItem(u"profileButton"_s));
    QQuickItem* row = namedStart(app, u"profile.account."_s);
    ASSERT_TRUE(row);
    app.settle(std::chrono::milliseconds(300));
    app.click(row);
    QQuickItem* reset = app.waitForItem(u"profile.resetOverrides"_s);
    ASSERT_TRUE(reset) << "the reset is not offered while a card has its own language";
    // The page has slid in.
    app.settle(std::chrono::milliseconds(500));
    app.scrollIntoView(reset);
    app.click(reset);
    EXPECT_TRUE(app.waitUntil([&] { return languages->overrides().empty(); }))
        << "at " << app.centerOf(reset).x() << "," << app.centerOf(reset).y() << " size " << reset->width()
        << "x" << reset->height() << " on screen " << app.isOnScreen(reset);

    QQuickItem* signOut = app.waitForItem(u"profile.signOut"_s);
    ASSERT_TRUE(signOut);
    app.scrollIntoView(signOut);
    app.click(signOut);
    EXPECT_TRUE(app.waitUntil([&] { return !app.services().auth().isAuthenticated(); }));
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem([](QQuickItem* i) {
            return i->objectName() == u"profile.done"_s && i->isVisible();
        }) == nullptr;
    })) << "the sheet stayed open with no account left";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return (i->objectName() == u"email-field"_s ||
                AppWindowDriver::hasText(i, u"Continue with Email"_s)) &&
               i->isVisible();
    })) << "the sign-in screen did not show";
}

// The writing-rules editor, opened from the account's page: each privacy note shows its own symbol
// beside its first line ("person.2" by the shared-job note, "eye" by the other), not below them.
TEST(AppWindowProfile, TheRulesEditorsNotesEachShowTheirSymbolBesideTheirFirstLine) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.click(app.waitForItem(u"profileButton"_s));
    QQuickItem* account = namedStart(app, u"profile.account."_s);
    ASSERT_TRUE(account && app.waitUntilStill(account));
    app.click(account);
    QQuickItem* row = app.waitForItem(u"rules.row"_s);
    ASSERT_TRUE(row && app.waitUntilStill(row)) << "no rules row on the account's page";
    // The page has slid in (a page that is still coming takes no clicks).
    app.settle(std::chrono::milliseconds(500));
    app.click(row);
    QQuickItem* editor = app.waitForShown(u"rules.editor"_s);
    ASSERT_TRUE(editor && app.waitUntilStill(editor)) << "the rules editor did not open";

    const struct {
        QString text;
        QString symbol;
    } notes[] = {{u"In a shared job, whoever asks gets their own rules."_s, u"person.2"_s},
                 {u"Not private: they travel with your messages, so people in a shared job can read them."_s,
                  u"eye"_s}};
    for (const auto& note : notes) {
        SCOPED_TRACE(note.symbol.toStdString());
        QQuickItem* text = app.waitForItem([&](QQuickItem* i) {
            return AppWindowDriver::hasText(i, note.text) && AppWindowDriver::isTextItem(i) &&
                   AppWindowDriver::isWithin(i, editor);
        });
        ASSERT_TRUE(text) << "no note";
        ASSERT_TRUE(app.waitUntilStill(text));
        // The symbols drawn beside this note's text, and where its first line lies.
        const QRectF textRect = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const int lines = std::max(1, text->property("lineCount").toInt());
        const double firstLineBottom = textRect.top() + textRect.height() / lines;
        EXPECT_NEAR(text->height(), text->implicitHeight(), 0.5) << "the text keeps a stale height";
        const QList<QQuickItem*> beside = app.findItems([&](QQuickItem* i) {
            if (i->objectName() != u"rules.noteSymbol"_s || !AppWindowDriver::isWithin(i, editor))
                return false;
            const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            return r.center().y() >= textRect.top() && r.center().y() <= firstLineBottom &&
                   r.right() <= textRect.left() + 0.5 && r.right() >= textRect.left() - 12;
        });
        ASSERT_EQ(beside.size(), 1) << "the note's first line has " << beside.size() << " symbols beside it";
        EXPECT_EQ(beside.front()->property("name").toString(), note.symbol);
        EXPECT_FALSE(beside.front()->property("text").toString().isEmpty()) << "the symbol draws nothing";
    }
    // Two note symbols in all: none drawn elsewhere in the editor.
    EXPECT_EQ(app.findItems([&](QQuickItem* i) {
                     return i->objectName() == u"rules.noteSymbol"_s && AppWindowDriver::isWithin(i, editor);
                 })
                  .size(),
              2);
}
