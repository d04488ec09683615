/*
 * Saves lists of routes through persistRoute and reads them back through persistedRoute and the
 * matching helpers. A list is reduced to one record of world, scene and job ids, to which the time
 * and the signed-in identity are added, and it is kept as JSON under a single settings key. Some
 * tests read or write those bytes directly, which pins the stored form as well as the round trip.
 */
#include "NavigationFixture.h"

#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

namespace tarvik::navigation {
namespace {

using namespace Qt::Literals::StringLiterals;
using model::AppRoute;

// Reads the stored bytes without going through the coordinator. ASSERT cannot be used in a
// function that returns a value, so a missing record is reported by EXPECT and replaced by an
// empty object.
boost::json::object storedObject(testing::NavigationFixture& f) {
    const auto bytes = f.appDefaults.data(QString(NavigationCoordinator::persistedRouteKey));
    EXPECT_TRUE(bytes);
    return model::parseJSON(bytes.value_or(QByteArray("{}"))).as_object();
}

TEST(PersistedRouteTest, OnlyListsThatStartWithAWorldAreSaved) {
    testing::NavigationFixture f;
    f.navigation.persistRoute({});
    f.navigation.persistRoute({AppRoute::sceneDetail(u"s"_s)});
    // Neither call may create the key at all, not even with an empty record.
    EXPECT_FALSE(f.appDefaults.contains(QString(NavigationCoordinator::persistedRouteKey)));
}

// The list names s1 and then s2; the record keeps s2, so the scene match holds for s2 and fails
// for s1.
TEST(PersistedRouteTest, LaterRoutesOfAKindWin) {
    testing::NavigationFixture f;
    f.navigation.persistRoute({AppRoute::sceneList(u"w"_s), AppRoute::sceneDetail(u"s1"_s),
                               AppRoute::sceneDetail(u"s2"_s), AppRoute::jobDetail(u"s2"_s, u"j"_s)});
    const auto r = f.navigation.persistedRoute();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->organizationId, u"w"_s);
    EXPECT_EQ(r->sceneId, u"s2"_s);
    EXPECT_EQ(r->jobId, u"j"_s);
    EXPECT_TRUE(f.navigation.persistedRouteHasJob());
    EXPECT_TRUE(f.navigation.persistedJobMatches(u"j"_s));
    EXPECT_FALSE(f.navigation.persistedJobMatches(u"k"_s));
    EXPECT_TRUE(f.navigation.persistedSceneMatches(u"s2"_s));
    EXPECT_FALSE(f.navigation.persistedSceneMatches(u"s1"_s));
}

// The first id of a scheduled job is not taken over as the scene, so the record has a job but no
// scene.
TEST(PersistedRouteTest, ScheduledJobKeepsTheJobWithoutAScene) {
    testing::NavigationFixture f;
    f.navigation.persistRoute({AppRoute::sceneList(u"w"_s), AppRoute::scheduledJobDetail(u"s"_s, u"j"_s)});
    const auto r = f.navigation.persistedRoute();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sceneId, std::nullopt);
    EXPECT_EQ(r->jobId, u"j"_s);
}

TEST(PersistedRouteTest, StoredFormHasOnlyThePresentKeys) {
    testing::NavigationFixture f;
    f.clock.setNow(model::TKDate::fromReference(123.5));
    f.navigation.persistRoute({AppRoute::sceneList(u"w"_s)});
    const auto o = storedObject(f);
    // With nobody signed in, only the world and the time are written; absent values leave out
    // their key instead of storing null.
    EXPECT_EQ(o.size(), 2u);
    EXPECT_EQ(o.at("organizationId").as_string(), "w");
    EXPECT_DOUBLE_EQ(o.at("timestamp").to_number<double>(), 123.5);

    // The coordinator asks for user and account through callbacks, so values set after its
    // construction appear in the next save.
    f.userId = u"u1"_s;
    f.accountId = u"|u1"_s;
    f.navigation.persistRoute({AppRoute::sceneList(u"w"_s), AppRoute::sceneDetail(u"s"_s)});
    const auto full = storedObject(f);
    EXPECT_EQ(full.at("userId").as_string(), "u1");
    EXPECT_EQ(full.at("accountId").as_string(), "|u1");
    EXPECT_EQ(full.at("sceneId").as_string(), "s");
    EXPECT_FALSE(full.contains("serverURL"));
}

TEST(PersistedRouteTest, UnreadableRecordsCountAsNone) {
    // In order: no JSON, no world, no time, a world that is not text, and a job id that is not
    // text. The last shows that a wrong type in an optional field discards the whole record, even
    // though world and time are valid.
    for (const char* bytes : {"not json", R"({"timestamp": 1})", R"({"organizationId": "w"})",
                              R"({"organizationId": 5, "timestamp": 1})",
                              R"({"organizationId": "w", "timestamp": 1, "jobId": 3})"}) {
        testing::NavigationFixture f;
        f.appDefaults.setData(QString(NavigationCoordinator::persistedRouteKey), QByteArray(bytes));
        EXPECT_FALSE(f.navigation.persistedRoute()) << bytes;
        EXPECT_FALSE(f.navigation.persistedRouteHasJob()) << bytes;
        // The number 3 in the last record must not match the text "3".
        EXPECT_FALSE(f.navigation.persistedJobMatches(u"3"_s)) << bytes;
        EXPECT_FALSE(f.navigation.persistedSceneMatches(u"s"_s)) << bytes;
    }
}

} // namespace
} // namespace tarvik::navigation
