// Signing out of the only account and in again in the real window: the selected world's scenes load
// again at once, the composer drafts the account left are still stored and come back in their
// scenes, no sheet opens by itself, and a new job's page starts empty whatever the account that left
// had typed into one.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "jobs/browser/JobPageModel.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "services/AppServices.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellServices.h"
#include "store/StoreServices.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QQuickItem>
#include <gtest/gtest.h>
#include <iostream>

using namespace Qt::Literals::StringLiterals;
using tarvik::store::ComposerDraftStore;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::composerOf;
using tarvik::testing::sceneBar;
using tarvik::testing::textViewOf;

namespace {

bool shows(AppWindowDriver& app, const QString& text) {
    return app.findItem([&](QQuickItem* i) { return AppWindowDriver::hasText(i, text) && i->isVisible(); }) !=
           nullptr;
}

// The composer's text field of the docked job page.
QQuickItem* dockedComposerInput(AppWindowDriver& app, QQuickItem* dock) {
    return app.waitForItem([&](QQuickItem* i) {
        return i->objectName() == u"composer.input.textView"_s && AppWindowDriver::isWithin(i, dock) &&
               i->isVisible();
    });
}

// The docked job page's model.
tarvik::jobs::browser::JobPageModel* dockedPage(AppWindowDriver& app, QQuickItem* dock) {
    for (QQuickItem* item : app.findItems([&](QQuickItem* i) {
             return AppWindowDriver::isWithin(i, dock) && qobject_cast<tarvik::jobs::browser::JobPageModel*>(
                                                              i->property("model").value<QObject*>());
         }))
        return qobject_cast<tarvik::jobs::browser::JobPageModel*>(item->property("model").value<QObject*>());
    return nullptr;
}

bool openSceneWithText(AppWindowDriver& app, const QString& name, const QString& sceneId, QQuickItem*& bar) {
    if (!app.openScene(name))
        return false;
    bar = sceneBar(app);
    return bar && app.waitUntil([&] { return composerOf(bar)->property("sceneId") == sceneId; });
}

void signOut(AppWindowDriver& app) {
    app.click(app.waitForItem(u"profileButton"_s));
    QQuickItem* row = app.waitForItem(
        [](QQuickItem* i) { return i->objectName().startsWith(u"profile.account."_s) && i->isVisible(); });
    ASSERT_TRUE(row && app.waitUntilStill(row));
    app.settle(std::chrono::milliseconds(300));
    app.click(row);
    QQuickItem* button = app.waitForItem(u"profile.signOut"_s);
    ASSERT_TRUE(button);
    app.settle(std::chrono::milliseconds(500)); // the account's page slides in
    app.scrollIntoView(button);
    app.click(button);
    ASSERT_TRUE(app.waitUntil([&] { return !app.services().auth().isAuthenticated(); }));
}

// Signs the seed's user in again. The sign-out of the only account took the program back to its
// built-in server: the dev server is chosen again first, under "Self-hosted?".
void signIn(AppWindowDriver& app) {
    ASSERT_TRUE(app.clickText(u"Self-hosted?"_s)) << "the sign-in screen did not show";
    QQuickItem* server = app.waitForItem(u"server-field"_s);
    ASSERT_TRUE(server);
    app.click(server);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(app.server().server().baseUrl().toString());
    ASSERT_TRUE(app.clickText(u"Done"_s));
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return (i->objectName() == u"email-field"_s ||
                AppWindowDriver::hasText(i, u"Continue with Email"_s)) &&
               i->isVisible();
    }));
    // The screen's options come again from the chosen server: "Continue with Email" opens the form
    // once they have.
    QQuickItem* email = app.findItem(u"email-field"_s);
    for (int attempt = 0; attempt < 5 && !email; ++attempt) {
        app.clickText(u"Continue with Email"_s);
        email = app.waitForItem(u"email-field"_s, std::chrono::seconds(2));
    }
    ASSERT_TRUE(email) << "the e-mail form did not open";
    const auto toSignIn = [](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Already have an account? Sign in"_s);
    };
    if (app.findItem(toSignIn)) {
        ASSERT_TRUE(app.clickText(u"Already have an account? Sign in"_s));
    }
    app.click(email);
    app.type(app.email());
    app.click(app.waitForItem(u"password-field"_s));
    app.type(app.password());
    app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitUntil([&] { return app.services().auth().isAuthenticated(); }));
}

} // namespace

TEST(AppWindowSignOutAndBack, TheScenesTheDraftsComeBackAndNoSheetOpens) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& drafts = app.services().storeServices().drafts();
    const auto launch = ComposerDraftStore::Context::scene(u"s-launch"_s);
    const auto research = ComposerDraftStore::Context::scene(u"s-research"_s);

    QQuickItem* bar = nullptr;
    ASSERT_TRUE(openSceneWithText(app, u"Launch plan"_s, u"s-launch"_s, bar));
    app.click(textViewOf(bar));
    app.type(u"Check the release"_s);
    ASSERT_TRUE(openSceneWithText(app, u"Research"_s, u"s-research"_s, bar));
    app.click(textViewOf(bar));
    app.type(u"Read papers"_s);
    ASSERT_TRUE(app.waitUntil([&] {
        return drafts.load(launch) == u"Check the release"_s && drafts.load(research) == u"Read papers"_s;
    })) << "the drafts were not saved";
    const QStringList keys{drafts.key(launch), drafts.key(research)};

    signOut(app);
    if (::testing::Test::HasFatalFailure())
        return;
    const auto& shared = app.services().appServices().sharedSettings();
    for (const auto& key : keys)
        EXPECT_TRUE(shared.contains(key)) << "a draft was deleted at sign-out";

    const auto worldLoads = app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size();
    signIn(app);
    if (::testing::Test::HasFatalFailure())
        return;

    // The world shown loads again, and its scenes are listed.
    EXPECT_TRUE(app.waitUntil([&] {
        return app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size() > worldLoads;
    })) << "the world was not loaded after the sign-in";
    EXPECT_TRUE(app.waitUntil([&] { return shows(app, u"Research"_s); })) << "the scenes are not listed";
    EXPECT_FALSE(shows(app, u"No Scenes"_s));

    // Nothing opened by itself.
    app.settle(std::chrono::milliseconds(500));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName().startsWith(u"profile."_s) && i->isVisible();
    })) << "the accounts sheet opened by itself";

    // Each scene's draft is back in its composer.
    ASSERT_TRUE(openSceneWithText(app, u"Launch plan"_s, u"s-launch"_s, bar));
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Check the release"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
    ASSERT_TRUE(openSceneWithText(app, u"Research"_s, u"s-research"_s, bar));
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Read papers"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
}

// What the account that signed out typed into a new job, and a first message still on its way to a
// page, stay behind: the next account's new job opens empty.
TEST(AppWindowSignOutAndBack, ANewJobOfTheAccountThatLeftDoesNotComeBack) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* dock = app.dockNewJob();
    ASSERT_TRUE(dock) << "New Job docked nothing";
    QQuickItem* input = dockedComposerInput(app, dock);
    ASSERT_TRUE(input);
    app.click(input);
    app.type(u"Plan the party"_s);
    ASSERT_TRUE(app.waitUntil([&] { return navigation.newJobText(u"s-launch"_s) == u"Plan the party"_s; }))
        << "the new job's text was not kept";
    // The dock closes; its text stays for the run.
    QQuickItem* close = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Close"_s) && i->inherits("QQuickAbstractButton") &&
               i->property("symbol").toString() == u"xmark"_s;
    });
    ASSERT_TRUE(close);
    app.click(close);
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId() && !app.findItem(u"jobDock.frame"_s); }))
        << "the dock did not close";
    ASSERT_EQ(navigation.newJobText(u"s-launch"_s), u"Plan the party"_s);
    // A first message whose page was taken down before it was made.
    tarvik::model::WebViewMessage first;
    first.text = u"Summarize the release checklist"_s;
    navigation.setNewJobStart(
        tarvik::navigation::NavigationCoordinator::NewJobStart{u"s-launch"_s, first, std::nullopt});

    signOut(app);
    if (::testing::Test::HasFatalFailure())
        return;
    signIn(app);
    if (::testing::Test::HasFatalFailure())
        return;

    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    dock = app.dockNewJob();
    ASSERT_TRUE(dock) << "New Job docked nothing after the sign-in";
    input = dockedComposerInput(app, dock);
    ASSERT_TRUE(input);
    tarvik::jobs::browser::JobPageModel* page = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (page = dockedPage(app, dock)) != nullptr; }));
    EXPECT_EQ(page->jobId(), u"new"_s);
    EXPECT_EQ(input->property("text").toString(), QString()) << "the text of the account that left came back";
    EXPECT_FALSE(page->pendingInitialMessage()) << "the first message of the account that left came back";
    EXPECT_EQ(navigation.takeNewJobStart(u"s-launch"_s, false), std::nullopt);
}
