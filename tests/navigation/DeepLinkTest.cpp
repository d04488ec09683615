/*
 * Runs link strings through handleDeepLink on a fresh coordinator and compares what it leaves
 * behind: the pending routes, the saved route, the asset browser request and the warnings. A table
 * of links shares one test body, while the separate tests cover browser requests, a scene that is
 * already saved and the text of a warning. The last two tests call linkHost and queryParameters
 * directly, without a coordinator. The log sink is shared by the whole process, so tests that
 * capture warnings install their own and reset it afterwards.
 */
#include "NavigationFixture.h"

#include "navigation/LinkText.h"
#include "support/CapturedLog.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::navigation {
namespace {

using namespace Qt::Literals::StringLiterals;
using model::AppRoute;

// One link and its expected outcome. Empty routes also demand that nothing was saved, and the
// warning is compared as a prefix, so whatever follows it in the message stays free.
struct LinkCase {
    const char* name;
    const char* link;
    std::vector<AppRoute> routes; // empty: no routes
    const char* warning;          // start of the one warning, or nullptr for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase. Without it a failing case is printed as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class DeepLinkTest : public ::testing::TestWithParam<LinkCase> {
  protected:
    // The sink goes in before the test body builds its coordinator, so messages logged during
    // construction count as well.
    void SetUp() override { model::setLogSink(log); }
    void TearDown() override { model::setLogSink(nullptr); }
    std::shared_ptr<tarvik::testing::CapturedLog> log = std::make_shared<tarvik::testing::CapturedLog>();
};

TEST_P(DeepLinkTest, RoutesAndWarnings) {
    const LinkCase& c = GetParam();
    testing::NavigationFixture f;
    f.navigation.handleDeepLink(QString::fromUtf8(c.link));
    if (c.routes.empty()) {
        // Compares with nullopt on purpose: an optional holding an empty list would fail here.
        EXPECT_EQ(f.navigation.pendingRoutes(), std::nullopt);
        EXPECT_FALSE(f.navigation.persistedRoute());
    } else {
        EXPECT_EQ(f.navigation.pendingRoutes(), c.routes);
        const auto saved = f.navigation.persistedRoute();
        // Stops the test before the record is dereferenced.
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->organizationId, c.routes.front().organizationId);
    }
    const auto warnings = log->at(model::LogLevel::warn);
    if (c.warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].message.startsWith(QString::fromUtf8(c.warning)))
            << warnings[0].message.toStdString();
        EXPECT_EQ(warnings[0].source, u"NavigationCoordinator"_s);
    } else {
        // The streamed text is evaluated only when the expectation fails, which is when a first
        // warning exists.
        EXPECT_TRUE(warnings.empty()) << warnings.front().message.toStdString();
    }
}

// Routes run from the outside in: the scene list of the world, then the scene, then the job. The
// ids must match those in the links of the table.
const std::vector<AppRoute> jobRoutes{AppRoute::sceneList(u"w1"_s), AppRoute::sceneDetail(u"s1"_s),
                                      AppRoute::jobDetail(u"s1"_s, u"j1"_s)};
const std::vector<AppRoute> sceneRoutes{AppRoute::sceneList(u"w1"_s), AppRoute::sceneDetail(u"s1"_s)};
const std::vector<AppRoute> worldRoutes{AppRoute::sceneList(u"w1"_s)};

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores. A parameter counts as missing without an equals sign but as given with an empty
// value: "?org_id" is rejected, while "scene_id=" yields a scene with an empty id. The path is
// decoded before it is split, so "s1%2Fextra" becomes "s1/extra" and gives the id s1. A link of
// another scheme, without a host or without an id is dropped with no warning.
INSTANTIATE_TEST_SUITE_P(
    Links, DeepLinkTest,
    ::testing::Values(
        LinkCase{"Job", "tarvik://job/j1?org_id=w1&scene_id=s1", jobRoutes, nullptr},
        LinkCase{"ConversationIsAJob", "tarvik://conversation/j1?scene_id=s1&org_id=w1", jobRoutes, nullptr},
        LinkCase{"JobWithoutScene",
                 "tarvik://job/j1?org_id=w1",
                 {},
                 "Invalid job URL - missing required params: "},
        LinkCase{"Scene", "tarvik://scene/s1?org_id=w1", sceneRoutes, nullptr},
        LinkCase{"SceneSecondComponentIgnored", "tarvik://scene/s1/extra?org_id=w1", sceneRoutes, nullptr},
        LinkCase{
            "SceneWithoutWorld", "tarvik://scene/s1", {}, "Invalid scene URL - missing required params: "},
        LinkCase{"WorldGivenWithoutValue", "tarvik://scene/s1?org_id", {}, "Invalid scene URL"},
        LinkCase{"LaterWorldWins", "tarvik://scene/s1?org_id=w0&org_id=w1", sceneRoutes, nullptr},
        LinkCase{"Org", "tarvik://org/w1", worldRoutes, nullptr},
        LinkCase{"OrganizationIgnoresQuery", "tarvik://organization/w1?org_id=zz", worldRoutes, nullptr},
        LinkCase{"PercentDecodedId", "tarvik://org/w%201", {AppRoute::sceneList(u"w 1"_s)}, nullptr},
        LinkCase{"NoHost", "tarvik:anything", {}, nullptr},
        LinkCase{"OnlySlashes", "tarvik://scene/?org_id=w1", {}, nullptr},
        LinkCase{"OtherScheme", "https://scene/s1?org_id=w1", {}, nullptr},
        // The kind is the host as written: a host in other letter case is no kind.
        LinkCase{"HostInCapitals", "tarvik://Scene/s1?org_id=w1", {}, "Unknown URL type: Scene"},
        LinkCase{"AuthInCapitals", "tarvik://AUTH/callback?token=t", {}, "Unknown URL type: AUTH"},
        LinkCase{"UnknownKind", "tarvik://widget/x", {}, "Unknown URL type: widget"},
        // An id is any text: the requests built from it encode it.
        LinkCase{"DotDotId",
                 "tarvik://scene/..?org_id=w1",
                 {AppRoute::sceneList(u"w1"_s), AppRoute::sceneDetail(u".."_s)},
                 nullptr},
        LinkCase{"EncodedSlashSplitsTheDecodedPath", "tarvik://scene/s1%2Fextra?org_id=w1", sceneRoutes,
                 nullptr},
        LinkCase{"QuestionMarkInWorld", "tarvik://org/w%3F1%231", {AppRoute::sceneList(u"w?1#1"_s)}, nullptr},
        LinkCase{"EmptySceneParameter",
                 "tarvik://job/j1?org_id=w1&scene_id=",
                 {AppRoute::sceneList(u"w1"_s), AppRoute::sceneDetail(QString()),
                  AppRoute::jobDetail(QString(), u"j1"_s)},
                 nullptr},
        LinkCase{"AddWithoutWorld", "tarvik://add/s1?provider=gh", {}, "Invalid add URL - missing org_id: "},
        LinkCase{"ConnectWithoutProvider",
                 "tarvik://connect/s1?org_id=w1",
                 {},
                 "Invalid connect URL - missing required params: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Both links go to the same coordinator, so the second half also shows that a new request replaces
// the earlier one whole.
TEST(DeepLinkRequestTest, AddAndConnectSetTheBrowserRequest) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    nav.handleDeepLink(u"tarvik://add/s1?org_id=w1&type=repo"_s);
    ASSERT_TRUE(nav.pendingAssetBrowser());
    EXPECT_EQ(nav.pendingAssetBrowser()->sceneId, u"s1"_s);
    // An add link needs only org_id; a provider left out stays nullopt and does not reject the
    // link.
    EXPECT_EQ(nav.pendingAssetBrowser()->provider, std::nullopt);
    EXPECT_EQ(nav.pendingAssetBrowser()->assetType, u"repo"_s);
    EXPECT_FALSE(nav.pendingAssetBrowser()->connect);
    // No route was saved before, so the add link also navigates to its scene.
    EXPECT_EQ(nav.pendingRoutes(), sceneRoutes);

    nav.handleDeepLink(u"tarvik://connect/s2?org_id=w1&provider=gh&type=repo"_s);
    EXPECT_EQ(nav.pendingAssetBrowser()->provider, u"gh"_s);
    // The connect link carries type=repo as well, yet its request has no asset type.
    EXPECT_EQ(nav.pendingAssetBrowser()->assetType, std::nullopt);
    EXPECT_TRUE(nav.pendingAssetBrowser()->connect);
}

TEST(DeepLinkRequestTest, AddForTheSceneAlreadyShownDoesNotNavigate) {
    auto log = std::make_shared<tarvik::testing::CapturedLog>();
    model::setLogSink(log);
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    // Saving the route is all it takes for scene s1 to count as shown. The call sets no pending
    // routes itself, otherwise the check for nullopt below would fail.
    nav.persistRoute(sceneRoutes);
    QSignalSpy browser(&nav, &NavigationCoordinator::pendingAssetBrowserChanged);
    nav.handleDeepLink(u"tarvik://add/s1?org_id=w1&provider=gh"_s);
    EXPECT_EQ(browser.count(), 1);
    EXPECT_EQ(nav.pendingRoutes(), std::nullopt);
    EXPECT_TRUE(log->matching(u"Navigate to scene: "_s).empty());
    model::setLogSink(nullptr);
}

TEST(DeepLinkRequestTest, WarningsNeverCarryAToken) {
    auto log = std::make_shared<tarvik::testing::CapturedLog>();
    model::setLogSink(log);
    testing::NavigationFixture f;
    // The link lacks scene_id, so it is rejected and its text ends up in the warning, which is
    // where the token values must not appear.
    f.navigation.handleDeepLink(u"tarvik://job/j1?org_id=w1&token=s3cr3t-value&access_token=abc"_s);
    const auto warnings = log->at(model::LogLevel::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(warnings[0].message.contains(u"s3cr3t-value"_s)) << warnings[0].message.toStdString();
    EXPECT_FALSE(warnings[0].message.contains(u"=abc"_s)) << warnings[0].message.toStdString();
    // The harmless part of the query has to survive, so dropping the whole query from the message
    // would fail here.
    EXPECT_TRUE(warnings[0].message.contains(u"org_id=w1"_s));
    model::setLogSink(nullptr);
}

// QUrl turns a host into lower case, so linkHost has to work on the text itself to keep "Scene".
// User info and port are cut off, the brackets of an IPv6 address stay, and a "://" that first
// occurs inside the query starts no host.
TEST(LinkTextTest, HostAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"tarvik://Scene/x", "Scene"},
        {"tarvik://user:pw@Host:8/x", "Host"},
        {"tarvik://h?x=1", "h"},
        {"tarvik://h#f", "h"},
        {"tarvik://[::1]:9/x", "[::1]"},
        {"tarvik:anything", ""},
        {"tarvik:///x", ""},
        {"tarvik:x?y=z://w", ""},
        {"no scheme", ""},
    };
    for (const auto& [link, host] : cases) {
        EXPECT_EQ(linkHost(QString::fromUtf8(link)), QString::fromUtf8(host)) << link;
    }
}

// Five items give three entries: b has no value and is skipped, and the second a replaces the
// first. Percent codes are decoded, but a plus is not turned into a space as form decoding would
// do.
TEST(QueryParametersTest, ItemsWithoutValueAreSkippedAndPlusStays) {
    const auto q = NavigationCoordinator::queryParameters(QUrl(u"tarvik://x/y?a=1&b&a=2&c=x+y&d=%2F"_s));
    EXPECT_EQ(q.size(), 3u);
    EXPECT_EQ(q.at(u"a"_s), u"2"_s);
    EXPECT_EQ(q.at(u"c"_s), u"x+y"_s);
    EXPECT_EQ(q.at(u"d"_s), u"/"_s);
    EXPECT_TRUE(NavigationCoordinator::queryParameters(QUrl(u"tarvik://x/y"_s)).empty());
}

} // namespace
} // namespace tarvik::navigation
