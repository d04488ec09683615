// The frame's sections and its glance values, loaded from the fake server.
#include "support/SettingsStage.h"

#include "settings/frame/SettingsShellModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Checks the section and glance logic behind the settings frame, first without a server and then
// with one. The first test reads section names and texts from a model built with no API, and the
// second calls the glance functions on hand-built values. The last test runs the model against the
// fake server: setPlace() names the place, appear() starts the members, brand and usage calls, and
// their results are published in one step. Once the frame has appeared, setPlace() with another id
// is enough to load again.
TEST(SettingsSectionTest, RawValuesAreExactAndTheFrameStartsOnGeneral) {
    EXPECT_EQ(settingsSection::fromRawValue(q("sharing")), SettingsSection::sharing);
    // Wrong case, an empty text and a leading space all fail, so the lookup neither trims nor
    // folds case.
    for (const char* bad : {"Sharing", "", " general", "settings"})
        EXPECT_FALSE(settingsSection::fromRawValue(q(bad))) << bad;
    // appear() is never called on this model, so section, title and blurb have to work without an
    // API.
    SettingsShellModel frame(nullptr);
    EXPECT_EQ(frame.section(), q("general"));
    EXPECT_EQ(frame.title(), q("General"));
    // An unknown name leaves the current section standing instead of clearing it.
    frame.setSection(q("nonsense"));
    EXPECT_EQ(frame.section(), q("general"));
    // The flag tells a world (true) from a scene (false); for the design section it picks between
    // two different blurbs.
    frame.setPlace(q("w1"), true);
    frame.setSection(q("design"));
    EXPECT_EQ(frame.blurb(),
              q("How every view in this world looks. Scenes take it unless they have their own."));
    frame.setPlace(q("s1"), false);
    EXPECT_EQ(frame.blurb(),
              q("How views in this scene look. It takes the world's design unless you give it its own."));
    // Approvals reads the same for a world and a scene, so the flag must make no difference here.
    EXPECT_EQ(settingsSection::blurb(SettingsSection::approvals, true),
              settingsSection::blurb(SettingsSection::approvals, false));
}

TEST(SettingsGlanceTest, RulesOfTheThreeValues) {
    struct Spend {
        double value;
        // Amounts become whole dollars with halves rounded away from zero: 12.49 gives $12, 12.5
        // gives $13 and -0.5 gives $-1. The minus follows the dollar sign, and 1234.5 gets no
        // thousands separator.
        const char* text;
    } spends[] = {{0, "$0"}, {12.49, "$12"}, {12.5, "$13"}, {-0.5, "$-1"}, {1234.5, "$1235"}};
    for (const auto& s : spends)
        EXPECT_EQ(glance::spentText(s.value), q(s.text)) << s.value;

    // Pending invitations (no account, not joined) are not counted; zero members show nothing.
    auto joined = member("m1", "s1", "u1", model::MemberRole::owner, "Ada");
    auto byMail = member("p1", "s1", nullptr, model::MemberRole::viewer, "carl@x.test", false, "carl@x.test");
    // Not joined either, but it has a user id, so it counts: with Ada that makes 2, while the
    // mail-only member adds nothing.
    auto withAccount = member("p2", "s1", "u9", model::MemberRole::viewer, "Bo", false);
    EXPECT_EQ(glance::memberCount({byMail}), 0);
    EXPECT_EQ(glance::membersText(glance::memberCount({byMail})), QString());
    EXPECT_EQ(glance::memberCount({joined, byMail, withAccount}), 2);
    EXPECT_EQ(glance::membersText(std::nullopt), QString());

    // The place's own brand decides, even without an accent of its own.
    auto brand = [](const char* accent) {
        // A null accent leaves the field unset, which is a different case from a field set to an
        // empty text.
        api::Brand b;
        if (accent)
            b.setBrandField(q("accent"), boost::json::value(accent));
        return b;
    };
    api::BrandState own;
    own.brand = brand("#315fc5");
    own.inherited = brand("#ff0000");
    EXPECT_EQ(glance::accent(own), q("#315fc5"));
    // The own brand is present but has no accent. The result is empty even though the inherited
    // brand still holds #ff0000, so there is no fallback for a single field.
    own.brand = brand(nullptr);
    EXPECT_EQ(glance::accent(own), std::nullopt);
    api::BrandState inherited;
    inherited.inherited = brand("#ff0000");
    EXPECT_EQ(glance::accent(inherited), q("#ff0000"));
    // An empty accent counts as no accent.
    inherited.inherited = brand("");
    EXPECT_EQ(glance::accent(inherited), std::nullopt);
}

TEST(SettingsGlanceTest, LoadsTheThreeCallsTogetherAndANewIdLoadsAgain) {
    SettingsStage stage;
    stage.server.respond(
        "GET", q("/api/scenes/:id/members"),
        Response::json(json::array{memberJSON("m1", "s1", "u1", "owner", "Ada"),
                                   memberJSON("p1", "s1", nullptr, "viewer", "c@x.test", false)}));
    stage.server.respond("GET", q("/api/scenes/:id/brand"),
                         Response::json(json::object{{"brand", {{"accent", "#315fc5"}}},
                                                     {"options",
                                                      {{"bases", json::array{}},
                                                       {"display", json::array{}},
                                                       {"text", json::array{}},
                                                       {"radius", json::array{}}}}}));
    // The gate keeps the usage answer back, which gives the test time to see what the model does
    // while one of its calls is still open.
    auto gate = stage.server.gate();
    stage.server.route("GET", q("/api/usage"), [gate](const Request&) {
        gate->wait();
        return Response::json(SettingsStage::usageJSON(12.5));
    });
    SettingsShellModel frame(&stage.api);
    frame.setPlace(q("s1"), false);
    // Connected before appear(), so that the one signal of this load cannot be missed.
    QSignalSpy glance(&frame, &SettingsShellModel::glanceChanged);
    frame.appear();
    // The slowest call holds all three: the other two have been asked meanwhile.
    ASSERT_TRUE(stage.server.waitForRequests("GET", q("/api/scenes/:id/members"), 1).size() == 1);
    ASSERT_TRUE(stage.server.waitForRequests("GET", q("/api/scenes/:id/brand"), 1).size() == 1);
    // Once the usage handler waits at the gate, all three requests are known to be under way, and
    // no glance may have been published yet.
    ASSERT_TRUE(gate->waitForWaiters(1));
    EXPECT_EQ(glance.count(), 0);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return glance.count() == 1; }));
    // The server lists two members, but p1 has neither an account nor a join date, so the glance
    // says 1. The spending of 12.5 shows as $13.
    EXPECT_EQ(frame.membersGlance(), q("1"));
    EXPECT_EQ(frame.spentGlance(), q("$13"));
    EXPECT_EQ(frame.accentGlance(), q("#315fc5"));
    const auto usage = stage.server.requestsTo("GET", q("/api/usage"));
    ASSERT_EQ(usage.size(), 1);
    EXPECT_EQ(usage.front().queryValue(q("scope")), q("scene"));
    EXPECT_EQ(usage.front().queryValue(q("period")), q("month"));
    EXPECT_EQ(usage.front().queryValue(q("breakdown")), q("none"));

    // A failed call leaves its value out; the others still come.
    stage.server.respond("GET", q("/api/usage"), Response::error(500, q("down")));
    // Waits for the end of the load, which is signalled even when one of its calls failed.
    QSignalSpy ended(&frame, &SettingsShellModel::glanceLoadEnded);
    frame.setPlace(q("s2"), false);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // The $13 of the scene before must not stay on show for the new one.
    EXPECT_EQ(frame.spentGlance(), QString());
    EXPECT_EQ(frame.membersGlance(), q("1"));
    // Both scenes give a members glance of 1, so only the id in the last request proves that the
    // list was asked for again.
    EXPECT_EQ(stage.server.requestsTo("GET", q("/api/scenes/:id/members")).back().param(q("id")), q("s2"));
}

} // namespace
} // namespace tarvik::settings::testing
