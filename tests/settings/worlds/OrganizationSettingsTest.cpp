// The world settings page's state against the fake server through a real store: when name and
// description are saved, icon and tint saves, the switches, the coach mark, deleting, rules, links
// off, feature flags, the theme and billing.
#include "WorldsFixture.h"

#include "model/async/Launch.h"
#include "model/core/Settings.h"
#include "settings/worlds/OrganizationSettingsModel.h"
#include "settings/worlds/WorldSettingsTexts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using settings::worlds::OrganizationSettingsModel;
using tarvik::testing::waitUntil;

// Exercises the page's model with a real store, a fake server, a manual clock and settings in a
// temporary folder. Setup loads the world in full before building the page, so the page starts
// with its members and knows the user as owner. Edits usually show on the page first and are then
// sent; tests wait until no save is pending, then compare the recorded request bodies, the toast
// and the page's values. Failures are staged by replacing a route's answer partway through a test.
class OrganizationSettingsTest : public WorldsTest {
  protected:
    // The folder and the settings are declared before the page, which gets a plain pointer to the
    // settings, so both outlive it.
    QTemporaryDir settingsDir;
    std::unique_ptr<model::Settings> appSettings;
    std::unique_ptr<OrganizationSettingsModel> page;
    // Every theme id handed to applyTheme, in order; the list of opened addresses below works the
    // same way.
    QStringList applied;
    QList<QUrl> opened;

    void SetUp() override {
        DataStoreTest::SetUp();
        startWithWorlds({{"w1", "Home"}, {"w2", "Studio"}}, {sceneIn("s1", "w1")});
        // The server's copy of w1: the user owns it.
        server.route("GET", q("/api/orgs/:id/full"), [](const Request& r) {
            // One route serves both worlds and tells them apart by the id in the path.
            auto world = worldJSON(r.path.contains(q("/w1/")) ? "w1" : "w2",
                                   r.path.contains(q("/w1/")) ? "Home" : "Studio");
            auto owner = memberJSON("m1", "w1");
            owner["user_id"] = "u1";
            owner["role"] = "owner";
            world["members"] = json::array{owner};
            world["scenes"] = json::array{};
            return Response::json(world);
        });
        server.route("PUT", q("/api/orgs/:id"), [](const Request& r) {
            auto world = worldJSON("w1", "Home");
            // Kept in a variable because the pointer taken from it below would dangle if the
            // parsed body were a temporary.
            const json::value body = bodyOf(r);
            if (const auto* name = body.as_object().if_contains("name"))
                world["name"] = *name;
            return Response::json(world);
        });
        server.route("PUT", q("/api/scenes/:id"), [](const Request& r) {
            auto world = worldJSON("w1", "Home");
            const json::value body = bodyOf(r);
            const auto* description = body.as_object().if_contains("description");
            // A request that does not mention the description is answered with an empty one.
            world["description"] = description ? *description : json::value("");
            return Response::json(world);
        });
        // Must come before makePage(): the page is built from the store's copy of the world, and
        // the owner arrives with this load.
        runLoop(store->loadOrganization(q("w1")));
        appSettings = std::make_unique<model::Settings>(settingsDir.path(), model::Settings::Kind::app);
        page = makePage();
    }

    // Each call gives a new page over the same store and the same app settings, so a second page
    // sees what the first one remembered. The world w1 must be in the store, as the result of the
    // lookup is dereferenced unchecked.
    std::unique_ptr<OrganizationSettingsModel> makePage() {
        settings::worlds::WorldSheetServices s = services();
        s.appSettings = appSettings.get();
        s.publicWorldBase = q("https://tarvik.example/");
        s.applyTheme = [this](const QString& id) { applied << id; };
        s.settings.openURL = [this](const QUrl& url) { opened << url; };
        return std::make_unique<OrganizationSettingsModel>(s, *store->scene(q("w1")), nullptr);
    }
    // Returns when the page has no save pending, whether the saves succeeded or failed.
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return !page->hasPendingSaves(); }));
    }
    // The bodies in the order received. The path is the route's pattern, so requests for any world
    // id are counted together.
    QList<json::value> putsTo(const char* path) const {
        QList<json::value> bodies;
        for (const auto& r : server.requestsTo("PUT", q(path)))
            bodies << bodyOf(r);
        return bodies;
    }
};

TEST_F(OrganizationSettingsTest, ANameIsSavedTrimmedOnlyWhenItChanged) {
    QSignalSpy saved(page.get(), &OrganizationSettingsModel::saved);
    struct Case {
        const char* typed;
        bool sends;
    } const cases[] = {
        {"   ", false}, {"Home", false}, {" \tHome ", false}, {"  Acme Labs ", true}, {"Acme Labs", false}};
    for (const auto& c : cases) {
        // Requests pile up over the loop, so each case counts only what it added itself.
        const auto before = putsTo("/api/orgs/:id").size();
        page->editName(q(c.typed));
        page->commitName();
        settle();
        EXPECT_EQ(putsTo("/api/orgs/:id").size() - before, c.sends ? 1 : 0) << c.typed;
    }
    EXPECT_EQ(saved.size(), 1);
    // The slug and the current icon travel with the name.
    EXPECT_EQ(putsTo("/api/orgs/:id").front(),
              json::parse(R"({"name":"Acme Labs","slug":"acme-labs","iconName":"cube"})"));
}

TEST_F(OrganizationSettingsTest, AFailedNameSaveShowsItsToastAndKeepsTheText) {
    server.respond("PUT", q("/api/orgs/:id"), Response::error(500, q("boom")));
    QSignalSpy saved(page.get(), &OrganizationSettingsModel::saved);
    page->editName(q("Acme"));
    page->commitName();
    settle();
    EXPECT_EQ(page->toast()->message(), q("Failed to save the name"));
    // The typed text is not rolled back, so the user can try again without typing it anew.
    EXPECT_EQ(page->name(), q("Acme"));
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(OrganizationSettingsTest, LeavingThePageSavesTheTypedDescription) {
    page->editDescription(q("Our plans"));
    // Typing alone sends nothing; the save comes with disappear().
    EXPECT_TRUE(putsTo("/api/scenes/:id").isEmpty());
    page->disappear();
    settle();
    ASSERT_EQ(putsTo("/api/scenes/:id").size(), 1);
    EXPECT_EQ(putsTo("/api/scenes/:id").front(), json::parse(R"({"description":"Our plans"})"));
    // Unchanged since: nothing more.
    page->commitDescription();
    settle();
    EXPECT_EQ(putsTo("/api/scenes/:id").size(), 1);
}

TEST_F(OrganizationSettingsTest, IconAndTintEachSaveWithTheirOwnFailureText) {
    server.respond("PUT", q("/api/orgs/:id"), Response::error(500, q("boom")));
    page->chooseIcon(q("leaf"));
    // Settling after each pick ties every toast to its own failure; otherwise the second could
    // replace the first unseen.
    settle();
    EXPECT_EQ(page->toast()->message(), q("Failed to update icon"));
    page->chooseTint(q("#112233"));
    settle();
    EXPECT_EQ(page->toast()->message(), q("Failed to update color"));
    ASSERT_EQ(putsTo("/api/orgs/:id").size(), 2);
    // A blank name field sends the saved name; the chosen icon and tint stay on the page.
    page->editName(q("  "));
    page->chooseIcon(q("star"));
    settle();
    // The tint is in this body although its own save failed: the request is built from what the
    // page shows, not from what the server last accepted.
    EXPECT_EQ(putsTo("/api/orgs/:id").back(),
              json::parse(R"({"name":"Home","slug":"home","iconName":"star","tint":"#112233"})"));
    EXPECT_EQ(page->iconName(), q("star"));
    EXPECT_EQ(page->tint(), q("#112233"));
}

TEST_F(OrganizationSettingsTest, OneRequestPerSwitchChangeAndAFailureGoesBack) {
    page->setNotify(false);
    // The switch is already off, so this second call must send nothing.
    page->setNotify(false);
    // The failing answer below is set only once the first request has been received.
    ASSERT_TRUE(waitUntil([&] { return putsTo("/api/scenes/:id").size() == 1; }));
    server.respond("PUT", q("/api/scenes/:id"), Response::error(500, q("boom")));
    page->setApproval(!page->requireApproval());
    // The switch shows the new value at once. It is kept here so that the wait can see it flip
    // back when the save fails.
    const bool asked = page->requireApproval();
    ASSERT_TRUE(waitUntil([&] { return page->requireApproval() != asked; }));
    EXPECT_EQ(page->toast()->message(), q("Failed to update setting"));
}

TEST_F(OrganizationSettingsTest, TheCoachMarkIsRememberedBeforeItShowsAndShowsOnce) {
    page->appear();
    // The flag is written by appear() itself, half a second before the mark is shown, so leaving
    // the page in between still counts as seen.
    EXPECT_EQ(appSettings->flag(q("hasSeenOrgSettingsHint")), true);
    EXPECT_FALSE(page->showCoachMark());
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return page->showCoachMark(); }));
    // The mark shows 500 ms after appear() and is gone 5500 ms later, 6 seconds in all.
    clock.advance(std::chrono::milliseconds(5500));
    ASSERT_TRUE(waitUntil([&] { return !page->showCoachMark(); }));

    // A new page with the same settings, as on a second visit. One second is well past the 500 ms
    // delay, so a mark that was due would be up by then.
    auto again = makePage();
    again->appear();
    clock.advance(std::chrono::seconds(1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(again->showCoachMark());
}

TEST_F(OrganizationSettingsTest, DeletingIsForOwnersOfMoreThanOneWorld) {
    EXPECT_TRUE(page->isOwner());
    EXPECT_FALSE(page->isOnlyWorld());
    EXPECT_TRUE(page->deleteCaption().startsWith(q("Moves this ")));
    struct Case {
        const char* what;
        std::vector<model::TKScene> worlds;
        // An empty list counts as the only world, so deletion is not offered before any other
        // world is known.
        bool only;
    } cases[] = {{"no worlds", {}, true},
                 {"this one alone", {worldRecord("w1", {})}, true},
                 {"another", {worldRecord("w1", {}), worldRecord("w2", {})}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(settings::worlds::isOnlyWorld(c.worlds, q("w1")), c.only) << c.what;

    server.respond("DELETE", q("/api/orgs/:id"), Response::error(403, q("Only owners may delete")));
    QSignalSpy archived(page.get(), &OrganizationSettingsModel::archived);
    page->deleteWorld();
    ASSERT_TRUE(waitUntil([&] { return page->toast()->shown(); }));
    // The server's own reason is passed on in the toast, unlike the fixed texts used for failed
    // saves.
    EXPECT_TRUE(page->toast()->message().contains(q("Only owners may delete")))
        << page->toast()->message().toStdString();
    EXPECT_TRUE(archived.isEmpty());
    server.respond("DELETE", q("/api/orgs/:id"), Response::json(json::object{{"ok", true}}));
    page->deleteWorld();
    ASSERT_TRUE(waitUntil([&] { return archived.size() == 1; }));
}

TEST_F(OrganizationSettingsTest, ARemovalSendsTheOtherRulesInOrderWithTheirFields) {
    // Only the request's body matters here, so its answer may fail.
    server.respond("PUT", q("/api/scenes/:id"), Response::error(500, q("boom")));
    model::ApprovalRule a;
    a.tool = q("shell");
    a.prefix = q("git status");
    a.addedBy = q("u1");
    model::ApprovalRule b;
    b.tool = q("web");
    model::ApprovalRule c;
    c.tool = q("mail");
    c.field = q("to");
    auto world = *store->scene(q("w1"));
    world.approvalRules = {a, b, c};
    // The page already exists, so the rules are put into the store behind it; raising the revision
    // is what makes the page read them again.
    store->mergeScenes({world}, accountOf("u1"), std::nullopt, false);
    store->bumpRevision();
    ASSERT_EQ(page->rules().size(), 3);
    EXPECT_EQ(page->rules()[0].toMap().value(q("title")).toString(), q("shell · git status …"));
    EXPECT_EQ(page->rules()[0].toMap().value(q("sub")).toString(), q("Commands starting with “git status”"));
    // A rule with neither prefix nor field covers every call of its tool.
    EXPECT_EQ(page->rules()[1].toMap().value(q("sub")).toString(), q("Any call"));
    // Rules are removed by their place in the list: 1 is the "web" rule. The whole remaining list
    // is sent, so a field lost here would be lost on the server.
    page->removeRule(1);
    ASSERT_TRUE(waitUntil([&] { return putsTo("/api/scenes/:id").size() == 1; }));
    const auto rules = putsTo("/api/scenes/:id").front().at("settings").at("approvalRules").as_array();
    // Compared one by one: the order must hold, and each rule must keep the field that narrows it.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].at("tool"), "shell");
    EXPECT_EQ(rules[0].at("prefix"), "git status");
    EXPECT_EQ(rules[1].at("tool"), "mail");
    EXPECT_EQ(rules[1].at("field"), "to");
}

TEST_F(OrganizationSettingsTest, TurningTheLinksOffGoesThroughItsThreeStates) {
    struct Case {
        qint64 moved;
        // A count of zero or below gives the plain sentence; one item gets the singular.
        const char* line;
    } const cases[] = {{0, "Done: every link is off."},
                       {-2, "Done: every link is off."},
                       {1, "Done: 1 item back in Shared."},
                       {3, "Done: 3 items back in Shared."}};
    for (const auto& c : cases)
        EXPECT_EQ(settings::worlds::linksOffSummary(c.moved), q(c.line)) << c.moved;

    server.respond("POST", q("/api/scenes/:id/share/unpublish"), Response::error(500, q("boom")));
    EXPECT_TRUE(page->canDisableLinks());
    page->disableAllLinks();
    // The busy state starts inside the call, and the action is unavailable while it lasts.
    EXPECT_TRUE(page->isDisablingLinks());
    EXPECT_FALSE(page->canDisableLinks());
    ASSERT_TRUE(waitUntil([&] { return !page->isDisablingLinks(); }));
    EXPECT_EQ(page->toast()->message(), q("Couldn't turn the links off"));
    // After a failure the page is back where it began, with the action available and the first
    // subtitle.
    EXPECT_TRUE(page->canDisableLinks());
    EXPECT_TRUE(page->linksSubtitle().startsWith(q("The world's public page")));

    server.respond("POST", q("/api/scenes/:id/share/unpublish"), Response::json(json::object{{"moved", 3}}));
    page->disableAllLinks();
    ASSERT_TRUE(waitUntil([&] { return !page->isDisablingLinks(); }));
    EXPECT_EQ(page->linksSubtitle(), q("Done: 3 items back in Shared."));
    // Success is final for this page: the action stays off and the subtitle keeps the result.
    EXPECT_FALSE(page->canDisableLinks());
}

TEST_F(OrganizationSettingsTest, FlagsComeBuiltInFirstAndATogglSendsTheWholeMap) {
    server.respond("GET", q("/api/feature-flags"),
                   Response::json(json::parse(R"({"definitions":[{"key":"a","name":"A","description":"x"},)"
                                              R"({"key":"b","name":"B","description":"y"}]})")));
    // The built-in flags are held back as well until the definitions have come.
    EXPECT_TRUE(page->flagRows().isEmpty());
    page->loadFlagDefinitions();
    ASSERT_TRUE(waitUntil([&] { return !page->flagRows().isEmpty(); }));
    QStringList keys;
    for (const auto& row : page->flagRows())
        keys << row.toMap().value(q("key")).toString();
    EXPECT_EQ(keys, (QStringList{q("panewrightListRenderer"), q("customBottomSheet"), q("a"), q("b")}));
    EXPECT_FALSE(page->flagRows()[2].toMap().value(q("on")).toBool());
    // Once the definitions are loaded, another call sends no request.
    page->loadFlagDefinitions();
    EXPECT_EQ(server.requestsTo("GET", q("/api/feature-flags")).size(), 1);

    page->setFlag(q("a"), true);
    page->setFlag(q("customBottomSheet"), true);
    settle();
    // The second toggle's body still holds the first one. Flags that were never set, such as "b",
    // are left out.
    EXPECT_EQ(putsTo("/api/orgs/:id").back(),
              json::parse(R"({"featureFlags":{"a":true,"customBottomSheet":true}})"));

    // A failure puts the flag back; one changed again meanwhile keeps its newer value.
    auto gate = server.gate();
    server.route("PUT", q("/api/orgs/:id"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("boom"));
    });
    page->setFlag(q("a"), false);
    // The change to "a" must be waiting at the server before "b" is changed, so that the two saves
    // overlap.
    ASSERT_TRUE(gate->waitForWaiters());
    page->setFlag(q("b"), true);
    gate->open();
    settle();
    // "a" returns to the true that was saved earlier and "b" to off. The lookups use at(), so "b"
    // must be present as false after the failure, not missing.
    EXPECT_TRUE(page->featureFlags().flags.at(q("a")));
    EXPECT_FALSE(page->featureFlags().flags.at(q("b")));
    EXPECT_EQ(page->toast()->message(), q("Failed to update setting"));
}

TEST_F(OrganizationSettingsTest, AFailedFlagLoadLogsAndIsAskedAgain) {
    server.respond("GET", q("/api/feature-flags"), Response::error(500, q("down")));
    page->loadFlagDefinitions();
    // The log line marks the end of the failed load, and only then is the next one started.
    ASSERT_TRUE(
        waitUntil([&] { return logged(*log, q("[Settings] Failed to load feature flag definitions: ")); }));
    EXPECT_TRUE(page->flagRows().isEmpty());
    page->loadFlagDefinitions();
    // A failed load does not count as done, so the second call asks the server again.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/feature-flags")).size() == 2; }));
}

TEST_F(OrganizationSettingsTest, AThemeShowsAtOnceAndOnlyTheNewestFailedPickGoesBack) {
    EXPECT_EQ(page->selectedThemeId(), q("cesium"));
    page->selectTheme(q("cesium"));
    // Picking the theme already in use neither applies nor sends anything.
    EXPECT_TRUE(applied.isEmpty());
    page->selectTheme(q("neon"));
    // Checked before any waiting: the theme is applied without the server's answer.
    EXPECT_EQ(applied, QStringList{q("neon")});
    settle();
    // Only the theme is sent, not the world's other settings.
    EXPECT_EQ(putsTo("/api/orgs/:id").back(), json::parse(R"({"settings":{"theme":"neon"}})"));

    server.respond("PUT", q("/api/orgs/:id"), Response::error(500, q("boom")));
    page->selectTheme(q("iris"));
    settle();
    // The page returns to "neon", the last theme that was saved, not to the "cesium" it started
    // with. The applied list must end on the same id, so what is shown and what is selected agree.
    EXPECT_EQ(page->selectedThemeId(), q("neon"));
    EXPECT_EQ(applied.back(), q("neon"));
    EXPECT_EQ(page->toast()->message(), q("Failed to update theme"));
}

TEST_F(OrganizationSettingsTest, BillingRowAndTheAccountPageWithAHandOff) {
    EXPECT_EQ(page->billingSubtitle(), q("Plan, payment and invoices, on the web."));
    server.respond("GET", q("/api/billing"),
                   Response::json(json::parse(
                       R"({"plan":"Team","account":{"id":"a","name":"Acme","is_admin":false}})")));
    page->loadBilling();
    ASSERT_TRUE(
        waitUntil([&] { return page->billingSubtitle() != q("Plan, payment and invoices, on the web."); }));
    EXPECT_EQ(page->billingSubtitle(), q("Billed to Acme · Team · view only"));

    // The token has a space and an ampersand on purpose. Put into the address unescaped, the
    // ampersand would end the value, and the check below would read only "one time".
    server.respond("POST", q("/auth/handoff"), Response::json(json::object{{"token", "one time&x"}}));
    page->openBillingPage();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    const QUrl url = opened.front();
    EXPECT_EQ(url.path(), q("/account"));
    // The world's id goes along so that the account page opens for this world.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(q("scene_id"), QUrl::FullyDecoded), q("w1"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(q("handoff"), QUrl::FullyDecoded), q("one time&x"));
    EXPECT_FALSE(url.toString().contains(q("tok"))) << url.toString().toStdString();

    // A failed load keeps what was shown and logs it.
    server.respond("GET", q("/api/billing"), Response::error(500, q("down")));
    page->loadBilling();
    ASSERT_TRUE(waitUntil([&] { return logged(*log, q("[Settings] Failed to load billing: ")); }));
    // The subtitle from the earlier load stays; it does not fall back to the general text.
    EXPECT_EQ(page->billingSubtitle(), q("Billed to Acme · Team · view only"));
}

} // namespace
} // namespace tarvik::store::testing
