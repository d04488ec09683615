// The scene settings sheet in the program's real window: opened from the scene's toolbar, edited
// with the keyboard, its sections clicked, closed with Escape; what a person changed in it is
// still there when it opens again.

#include "AppWindowDriver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* openSettings(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    QQuickItem* gear =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    if (!gear)
        return nullptr;
    app.click(gear);
    return app.waitForItem(u"sceneNameField"_s);
}

// Scrolls the page under `over` a screen at a time (down when `down`), as the driver scrolls an
// item into view, until `found` gives an item or the page is at its end. The item found, else null.
QQuickItem* scrollUntil(AppWindowDriver& app, QQuickItem* over, bool down,
                        const AppWindowDriver::Match& found) {
    QQuickItem* flick =
        AppWindowDriver::findUnder(over, [](QQuickItem* i) { return i->inherits("QQuickFlickable"); });
    if (!flick)
        return nullptr;
    for (;;) {
        if (QQuickItem* hit = app.findItem(found))
            return hit;
        const double at = flick->property("contentY").toDouble();
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        const double next = std::clamp(at + (down ? 1 : -1) * flick->height() * 0.8, 0.0, most);
        if (next == at)
            return nullptr;
        flick->setProperty("contentY", next);
        app.settle(std::chrono::milliseconds(20));
    }
}

// The member row (the item holding the role pill) around a member's name.
QQuickItem* rowOf(QQuickItem* name) {
    for (QQuickItem* p = name; p; p = p->parentItem()) {
        if (AppWindowDriver::findUnder(p, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; }))
            return p;
    }
    return nullptr;
}

// The switch of a settings toggle row.
QQuickItem* switchOf(AppWindowDriver& app, QQuickItem* toggle) {
    return app.waitForItem([toggle](QQuickItem* i) {
        return i->inherits("QQuickSwitch") && AppWindowDriver::isWithin(i, toggle);
    });
}

// Closes the settings sheet with Escape and opens it again on the section `section`.
bool reopenOn(AppWindowDriver& app, const QString& section) {
    app.key(Qt::Key_Escape);
    if (!app.waitUntil([&] { return !app.findItem(u"sceneNameField"_s); })) {
        ADD_FAILURE() << "Escape left the sheet open";
        return false;
    }
    if (!openSettings(app)) {
        ADD_FAILURE() << "the settings sheet did not open again";
        return false;
    }
    QQuickItem* tab = app.waitForItem(u"settingsSection-"_s + section);
    if (!tab)
        return false;
    app.click(tab);
    return true;
}

// What the development server answers to a GET of `path` now.
boost::json::value serverAnswer(AppWindowDriver& app, const QString& path) {
    QNetworkAccessManager network;
    QNetworkRequest request(app.server().server().url(path));
    request.setRawHeader("Authorization", "Bearer " + app.server().auth().issue());
    QNetworkReply* reply = network.get(request);
    if (!app.waitUntil([reply] { return reply->isFinished(); }))
        return nullptr;
    const auto answer = boost::json::parse(reply->readAll().toStdString());
    reply->deleteLater();
    return answer;
}

QQuickItem* rolePillOf(QQuickItem* row) {
    return AppWindowDriver::findUnder(row, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; });
}

} // namespace

TEST(AppWindowSceneSettings, EscapeAfterTypingSavesTheNameOnceAndCloses) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* name = openSettings(app);
    ASSERT_TRUE(name) << "the settings sheet did not open";
    app.settle(300ms);
    app.click(name);
    app.key(Qt::Key_End);
    app.type(u" 2"_s);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"sceneNameField"_s); }))
        << "Escape left the sheet open";
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).size() == 1; }));
    const auto puts = app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s);
    EXPECT_TRUE(puts.front().body.contains("Launch plan 2")) << puts.front().body.toStdString();
}

TEST(AppWindowSceneSettings, EscapeWithoutAnEditClosesWithoutARequest) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.settle(300ms);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"sceneNameField"_s); }));
    app.settle(200ms);
    EXPECT_TRUE(app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).isEmpty());
}

TEST(AppWindowSceneSettings, TheMembersSectionListsTheScenesPeopleAndItsInviteLink) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    QQuickItem* members = app.waitForItem(u"settingsSection-members"_s);
    ASSERT_TRUE(members);
    app.click(members);
    EXPECT_TRUE(
        app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Grace Hopper"_s); }));
    // The seed's user owns the scene: the invite button and the invite link show.
    EXPECT_TRUE(app.waitForItem(u"inviteMember"_s));
    EXPECT_TRUE(app.waitForItem(u"copyInviteLink"_s));
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Alan Turing"_s); }));

    // The approvals glance follows the switch on its page at once.
    app.click(app.waitForItem(u"settingsSection-approvals"_s));
    QQuickItem* toggle = app.waitForItem(u"approvalToggle"_s);
    ASSERT_TRUE(toggle);
    const bool before = toggle->property("checked").toBool();
    QQuickItem* sw = app.waitForItem([&](QQuickItem* i) {
        return i->parentItem() && i->parentItem()->parentItem() == toggle && i->inherits("QQuickSwitch");
    });
    ASSERT_TRUE(sw);
    app.click(sw);
    EXPECT_TRUE(app.waitUntil([&] { return toggle->property("checked").toBool() != before; }));
    EXPECT_TRUE(app.waitUntil(
        [&] { return app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).size() == 1; }));
}

// The outcome's Done ends the sheet by a click and, as the sheet's default button, by Return.
TEST(AppWindowSceneSettings, InvitingByEmailFromTheMembersSectionEndsInTheOutcome) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Return" : "click");
        AppWindowDriver app;
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(openSettings(app));
        app.click(app.waitForItem(u"settingsSection-members"_s));
        QQuickItem* invite = app.waitForItem(u"inviteMember"_s);
        ASSERT_TRUE(invite);
        app.click(invite);
        QQuickItem* search = app.waitForItem(u"inviteSearch"_s);
        ASSERT_TRUE(search) << "the invite sheet did not open";
        app.settle(300ms);
        app.click(search);
        app.type(u"new.person@tarvik.test"_s);
        app.key(Qt::Key_Return); // chooses the address
        ASSERT_TRUE(app.waitForItem(u"inviteeCard"_s));
        app.click(app.waitForItem(u"inviteSend"_s));
        ASSERT_TRUE(app.waitUntil([&] {
            return app.server().server().requestsTo("POST", u"/api/scenes/:id/members"_s).size() == 1;
        }));
        EXPECT_TRUE(app.server()
                        .server()
                        .requestsTo("POST", u"/api/scenes/:id/members"_s)
                        .front()
                        .body.contains("new.person@tarvik.test"));
        QQuickItem* done = app.waitForShown(u"inviteDone"_s);
        ASSERT_TRUE(done) << "no outcome";
        if (byKey) {
            ASSERT_TRUE(app.waitUntil([&] { return done->hasActiveFocus(); })) << "Done does not take Return";
            app.key(Qt::Key_Return);
        } else {
            app.click(done);
        }
        EXPECT_TRUE(app.waitUntil(
            [&] { return !app.findItem(u"inviteSearch"_s) && !app.findItem(u"inviteDone"_s); }));
        // One invitation only: Return did not send again.
        EXPECT_EQ(app.server().server().requestsTo("POST", u"/api/scenes/:id/members"_s).size(), 1);
    }
}

TEST(AppWindowSceneSettings, ANarrowWindowPutsTheSectionsInARowAboveTheFullWidthPage) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    QQuickItem* popup = app.waitForItem(u"settingsPageArea"_s);
    ASSERT_TRUE(popup);
    // Wide: the sections down the side, the page beside them.
    EXPECT_FALSE(app.findItem(u"settingsSectionStrip"_s));
    EXPECT_GT(popup->x(), 200);

    // Narrower than the sheet's two columns need, still wider than the single-column window.
    app.window()->resize(660, 800);
    ASSERT_TRUE(app.waitUntil([&] { return app.findItem(u"settingsSectionStrip"_s) != nullptr; }))
        << "the narrow window kept the side column";
    QQuickItem* page = app.findItem(u"settingsPageArea"_s);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->x(), 0) << "the page starts beside a column that is gone";
    const QRectF onScreen = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    EXPECT_LE(onScreen.right(), app.window()->width()) << "the sheet runs past the window";
    EXPECT_GE(onScreen.left(), 0);

    // A section in the row opens its page.
    QQuickItem* usage = app.waitForItem(u"settingsSection-usage"_s);
    ASSERT_TRUE(usage);
    app.click(usage);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"What this scene spent, by provider, member, model and day."_s);
    }));

    // Wide again: the column comes back.
    app.window()->resize(1200, 800);
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"settingsSectionStrip"_s) == nullptr; }));
}

// The single-column window: the scene page moves into the stack of pages, its open settings sheet
// comes along over the full width, and clicks inside it reach the sheet rather than closing it.
TEST(AppWindowSceneSettings, ClicksInsideTheSheetOfASingleColumnWindowStayInTheSheet) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app)) << "the settings sheet did not open";
    // The scene page moves into the stack of pages, and its sheet with it.
    app.window()->resize(560, 800);
    ASSERT_TRUE(app.waitUntil([&] {
        QQuickItem* strip = app.findItem(u"settingsSectionStrip"_s);
        return strip && strip->window() && app.findItem(u"sceneNameField"_s);
    })) << "the sheet closed when the window changed to one column";
    app.settle(500ms);
    ASSERT_TRUE(app.findItem(u"settingsSectionStrip"_s))
        << "the sheet closed when the window changed to one column";
    QQuickItem* name = app.waitForItem(u"sceneNameField"_s);
    ASSERT_TRUE(name);
    app.settle(300ms);

    // A field: the click focuses it and the typing goes into it.
    app.click(name);
    ASSERT_TRUE(app.waitUntil([&] { return name->hasActiveFocus(); })) << "the name field took no focus";
    app.key(Qt::Key_End);
    app.type(u" 2"_s);
    app.settle(200ms);
    ASSERT_TRUE(app.findItem(u"sceneNameField"_s)) << "a click on the name field closed the sheet";
    EXPECT_EQ(name->property("text").toString(), u"Launch plan 2"_s);

    // A section in the row: its page opens and the sheet stays.
    QQuickItem* usage = app.waitForItem(u"settingsSection-usage"_s);
    ASSERT_TRUE(usage);
    app.click(usage);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"What this scene spent, by provider, member, model and day."_s);
    })) << "the section's page did not open";
    app.settle(200ms);
    EXPECT_TRUE(app.findItem(u"settingsSectionStrip"_s)) << "a click on a section closed the sheet";

    // Two columns again: the sheet comes back with the page, the edit saved.
    app.window()->resize(1200, 800);
    ASSERT_TRUE(app.waitUntil([&] {
        return !app.findItem(u"settingsSectionStrip"_s) && app.findItem(u"settingsPageArea"_s);
    })) << "the sheet closed when the window changed to two columns";
    app.settle(300ms);
    ASSERT_TRUE(app.findItem(u"settingsPageArea"_s));

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"settingsPageArea"_s); }));
    ASSERT_TRUE(app.waitUntil(
        [&] { return !app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).isEmpty(); }));
    app.settle(200ms);
    const auto puts = app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s);
    EXPECT_EQ(puts.size(), 1);
    EXPECT_TRUE(puts.front().body.contains("Launch plan 2")) << puts.front().body.toStdString();
}

// A scene of 400 members: the card makes the rows as they scroll into view; far down the list a
// member's role changes from its row's menu, and the row moves up among the admins.
TEST(AppWindowSceneSettings, AMemberFarDownALongListChangesRoleFromItsRow) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto& members = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["members"].as_array();
        for (int n = 0; n < 400; ++n) {
            const std::string number = (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
            members.push_back({{"id", "m-many-" + number},
                               {"sceneId", "s-launch"},
                               {"userId", "u-many-" + number},
                               {"role", "viewer"},
                               {"invitedAt", "2026-10-03T09:00:00.000Z"},
                               {"joinedAt", "2026-10-03T10:00:00.000Z"},
                               {"name", "Member " + number},
                               {"email", "member" + number + "@tarvik.test"}});
        }
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.click(app.waitForItem(u"settingsSection-members"_s));
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Member 000"_s); }));
    // Only the rows near the screen are made.
    EXPECT_FALSE(app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Member 399"_s); }));

    QQuickItem* page = app.findItem(u"settingsPageArea"_s);
    ASSERT_TRUE(page);
    QQuickItem* name = scrollUntil(app, page, true, [](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Member 399"_s) && i->isVisible();
    });
    ASSERT_TRUE(name) << "scrolling down never showed the last member";
    QQuickItem* row = rowOf(name);
    ASSERT_TRUE(row);
    QQuickItem* pill = rolePillOf(row);
    ASSERT_TRUE(pill);
    EXPECT_TRUE(AppWindowDriver::findUnder(
        pill, [](QQuickItem* i) { return i->property("text").toString() == u"Viewer"_s; }));
    app.click(pill);
    QQuickItem* admin = app.waitForItem([](QQuickItem* i) {
        return i->property("text").toString() == u"Admin"_s && i->inherits("QQuickMenuItem");
    });
    ASSERT_TRUE(admin) << "the row's role menu did not open";
    app.click(admin);
    ASSERT_TRUE(app.waitUntil([&] {
        return !app.server().server().requestsTo("PUT", u"/api/scenes/:id/members/:member"_s).isEmpty();
    }));
    const auto puts = app.server().server().requestsTo("PUT", u"/api/scenes/:id/members/:member"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_TRUE(puts.front().path.endsWith(u"/m-many-399"_s)) << puts.front().path.toStdString();
    EXPECT_TRUE(puts.front().body.contains("admin")) << puts.front().body.toStdString();

    // The rows where it was now show the members after it; up at the top it is an admin.
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Member 398"_s); }) &&
               !app.findItem([](QQuickItem* i) {
                   if (!AppWindowDriver::hasText(i, u"Member 399"_s))
                       return false;
                   QQuickItem* r = rowOf(i);
                   return r && !AppWindowDriver::findUnder(rolePillOf(r), [](QQuickItem* t) {
                              return t->property("text").toString() == u"Admin"_s;
                          });
               });
    }));
    QQuickItem* moved = scrollUntil(app, page, false, [](QQuickItem* i) {
        if (!AppWindowDriver::hasText(i, u"Member 399"_s))
            return false;
        QQuickItem* r = rowOf(i);
        return r && AppWindowDriver::findUnder(rolePillOf(r), [](QQuickItem* t) {
                   return t->property("text").toString() == u"Admin"_s;
               });
    });
    EXPECT_TRUE(moved) << "the member did not show as an admin near the top";
}

// The section chosen stays chosen when the window changes between its two columns and its single
// column (the scene page is made again on the other side).
TEST(AppWindowSceneSettings, TheChosenSectionStaysAcrossTheWindowsLayoutChange) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.click(app.waitForItem(u"settingsSection-members"_s));
    ASSERT_TRUE(app.waitForItem(u"inviteMember"_s));
    const auto current = [&](const QString& id) {
        QQuickItem* section = app.findItem(u"settingsSection-"_s + id);
        return section && section->property("current").toBool();
    };
    for (const int width : {560, 1200, 600}) {
        app.window()->resize(width, 800);
        ASSERT_TRUE(app.waitUntil([&] {
            return (width < 640) == (app.findItem(u"settingsSectionStrip"_s) != nullptr) &&
                   app.findItem(u"settingsPageArea"_s) && app.findItem(u"inviteMember"_s);
        })) << "at "
            << width << " wide the sheet closed or left the members page";
        app.settle(300ms);
        EXPECT_TRUE(current(u"members"_s)) << "at " << width << " wide";
        EXPECT_FALSE(current(u"general"_s)) << "at " << width << " wide";
        EXPECT_TRUE(app.findItem(u"inviteMember"_s)) << "at " << width << " wide";
    }
}

// The invite link's approval switch turned off and a waiting person let in are still so when the
// sheet opens again: the server kept both, and the person is now a member.
TEST(AppWindowSceneSettings, TheInviteLinksSwitchAndAPersonLetInStayAfterReopening) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.click(app.waitForItem(u"settingsSection-members"_s));
    auto& server = app.server().server();

    QQuickItem* letIn = app.waitForItem(u"letIn-jr-launch-alan"_s);
    ASSERT_TRUE(letIn) << "the waiting person is not offered";
    app.click(letIn);
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/scenes/:id/join-requests/:request/approve"_s))
        << "Let in sent nothing";
    EXPECT_TRUE(app.waitUntilGone(u"letIn-jr-launch-alan"_s)) << "the person still waits";

    QQuickItem* toggle = app.waitForItem(u"inviteApprovalToggle"_s);
    ASSERT_TRUE(toggle) << "the invite link shows no approval switch";
    ASSERT_TRUE(toggle->property("checked").toBool()) << "the seed's link asks for approval";
    QQuickItem* sw = switchOf(app, toggle);
    ASSERT_TRUE(sw);
    ASSERT_TRUE(app.waitUntil([sw] { return sw->isEnabled(); }));
    app.click(sw);
    const auto patched = server.waitForRequest("PATCH", u"/api/scenes/:id/invite-links/:link"_s);
    ASSERT_TRUE(patched) << "the switch sent nothing";
    EXPECT_EQ(boost::json::parse(patched->body.toStdString()).at("requires_approval"), false);
    EXPECT_TRUE(app.waitUntil([toggle] { return !toggle->property("checked").toBool(); }));

    const auto linksAsked = server.requestsTo("GET", u"/api/scenes/:id/invite-links"_s).size();
    const auto membersAsked = server.requestsTo("GET", u"/api/scenes/:id/members"_s).size();
    ASSERT_TRUE(reopenOn(app, u"members"_s));
    ASSERT_TRUE(app.waitUntil([&] {
        return server.requestsTo("GET", u"/api/scenes/:id/invite-links"_s).size() > linksAsked &&
               server.requestsTo("GET", u"/api/scenes/:id/members"_s).size() > membersAsked;
    })) << "the sheet did not load the lists again";
    toggle = app.waitForItem(u"inviteApprovalToggle"_s);
    ASSERT_TRUE(toggle);
    app.settle(std::chrono::milliseconds(200));
    EXPECT_FALSE(toggle->property("checked").toBool()) << "the switch bounced back";
    EXPECT_FALSE(app.findItem(u"letIn-jr-launch-alan"_s)) << "the person let in waits again";
    QQuickItem* alan = app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Alan Turing"_s) && rowOf(i) != nullptr; });
    EXPECT_TRUE(alan) << "the person let in is not listed among the members";
}

// The approvals page's switch turned off is kept by the server with the scene's other settings
// (its standing rules among them), and shows off when the sheet opens again.
TEST(AppWindowSceneSettings, TheApprovalSwitchIsKeptWithTheScenesOtherSettings) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.click(app.waitForItem(u"settingsSection-approvals"_s));
    QQuickItem* toggle = app.waitForItem(u"approvalToggle"_s);
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->property("checked").toBool()) << "the seed's scene asks before actions run";
    QQuickItem* sw = switchOf(app, toggle);
    ASSERT_TRUE(sw);
    app.click(sw);
    auto& server = app.server().server();
    const auto sent = server.waitForRequest("PUT", u"/api/scenes/:id"_s);
    ASSERT_TRUE(sent) << "the switch sent nothing";
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch"_s);
    EXPECT_TRUE(app.waitUntil([toggle] { return !toggle->property("checked").toBool(); }));

    const auto scene = serverAnswer(app, u"/api/scenes/s-launch/fetch"_s);
    ASSERT_TRUE(scene.is_object());
    const auto& settings = scene.at("scene").at("settings");
    EXPECT_EQ(settings.at("requireApproval"), false);
    EXPECT_EQ(settings.at("approvalRules").as_array().size(), 2u) << "the standing rules were lost";
    EXPECT_TRUE(settings.as_object().contains("hooks")) << "the hooks were lost";

    ASSERT_TRUE(reopenOn(app, u"approvals"_s));
    toggle = app.waitForItem(u"approvalToggle"_s);
    ASSERT_TRUE(toggle);
    app.settle(std::chrono::milliseconds(200));
    EXPECT_FALSE(toggle->property("checked").toBool()) << "the switch bounced back";
    EXPECT_EQ(server.requestsTo("PUT", u"/api/scenes/:id"_s).size(), 1);
}

// A person suggested from GitHub is added from the invite sheet once their profile loaded, which
// closes the sheet, and is among the scene's members when the settings open again.
TEST(AppWindowSceneSettings, ASuggestedGitHubAccountIsAddedAndListedBack) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openSettings(app));
    app.click(app.waitForItem(u"settingsSection-members"_s));
    QQuickItem* invite = app.waitForItem(u"inviteMember"_s);
    ASSERT_TRUE(invite);
    app.click(invite);
    ASSERT_TRUE(app.waitForItem(u"inviteSearch"_s)) << "the invite sheet did not open";
    app.settle(300ms);
    ASSERT_TRUE(app.clickText(u"@charles-b"_s)) << "the GitHub suggestions are not listed";
    QQuickItem* add = app.waitForItem(u"inviteSend"_s);
    ASSERT_TRUE(add);
    ASSERT_TRUE(app.waitUntil([add] { return add->isEnabled(); })) << "Add stays off";
    app.click(add);
    auto& server = app.server().server();
    const auto sent = server.waitForRequest("POST", u"/api/scenes/:id/members"_s);
    ASSERT_TRUE(sent) << "Add sent nothing";
    EXPECT_TRUE(sent->body.contains("charles-b")) << sent->body.toStdString();
    // An account added (not e-mailed) ends the invite sheet at once.
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"inviteSearch"_s); }))
        << "the invite sheet stayed open";
    EXPECT_FALSE(app.findItem(u"inviteDone"_s));

    ASSERT_TRUE(reopenOn(app, u"members"_s));
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return (AppWindowDriver::hasText(i, u"Charles Babbage"_s) ||
                AppWindowDriver::hasText(i, u"@charles-b"_s)) &&
               rowOf(i) != nullptr;
    })) << "the added person is not listed among the members";
}
