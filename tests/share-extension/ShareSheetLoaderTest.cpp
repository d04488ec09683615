// The sheet's reads from the server: paths and queries with encoded ids, and what counts as an answer.

#include "ShareServerFixture.h"

#include "share-extension/ShareError.h"
#include "share-extension/ShareSheetLoader.h"

namespace tarvik::share::test {
namespace {

using tarvik::testing::Response;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The loader is built on `api` and the account store, so it is made after the base set-up and
// released before the base tears down.
class ShareSheetLoaderTest : public ShareServerFixture {
  protected:
    void SetUp() override {
        ShareServerFixture::SetUp();
        loader = std::make_unique<ShareSheetLoader>(*api, *accounts.store);
    }
    void TearDown() override {
        loader.reset();
        ShareServerFixture::TearDown();
    }
    std::unique_ptr<ShareSheetLoader> loader;
};

// The ids contain characters that mean something in a URL. Sent as they are, they would change the
// path or add query parameters instead of naming a scene.
TEST_F(ShareSheetLoaderTest, IdsTravelEncodedInPathsAndQueries) {
    server.respond("GET", q("/api/scenes/:id/children"),
                   Response::json(boost::json::array{{{"id", "s1"}, {"name", "One"}}}));
    server.respond("GET", q("/api/scenes/:id/agents"),
                   Response::json(boost::json::object{{"agents", boost::json::array()}}));
    server.respond("GET", q("/api/jobs"),
                   Response::json(boost::json::object{{"jobs", boost::json::array()}}));

    const auto children = finish(loader->loadChildren(q("w/1 ?x"), token()));
    // Two layers are checked: the outer value says that the call ended without throwing, the inner
    // one that it got a usable answer.
    ASSERT_TRUE(children->value && *children->value);
    EXPECT_EQ((**children->value).size(), 1u);
    // The raw path is compared because a decoded one would hide the difference. An unencoded `/`
    // would split the id into two segments, and `?` would start the query.
    EXPECT_EQ(server.requestsTo("GET", q("/api/scenes/:id/children")).back().rawPath,
              QByteArray("/api/scenes/w%2F1%20%3Fx/children"));

    finish(loader->loadAgents(q("s&1"), token()));
    const auto agents = server.requestsTo("GET", q("/api/scenes/:id/agents"));
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.back().param(q("id")), q("s&1"));

    // Unencoded, this id would smuggle in a second `limit` of 99, and `%41` would arrive as `A`.
    // The server must get the id back exactly, with the limit still at 10.
    finish(loader->loadJobs(q("s&limit=99 %41"), token()));
    const auto jobs = server.requestsTo("GET", q("/api/jobs"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.back().queryValue(q("scene_id")), q("s&limit=99 %41"));
    EXPECT_EQ(jobs.back().queryValue(q("limit")), q("10"));
    EXPECT_EQ(jobs.back().header("Authorization"), "Bearer " + auth.validToken());

    // An id that cannot be one path segment is not sent.
    const auto dots = finish(loader->loadChildren(q(".."), token()));
    EXPECT_FALSE(dots->value && *dots->value);
    // The count is still one from the first call, so `..` caused no request. It has no character
    // that encoding would change, and as a path segment it would lead out of `/api/scenes`.
    EXPECT_EQ(server.requestsTo("GET", q("/api/scenes/:id/children")).size(), 1);
}

// A 201 with a well-formed body does not count, and neither does a 200 in which one field has the
// wrong type. Either way the caller gets an empty result and no exception.
TEST_F(ShareSheetLoaderTest, OnlyA200WithTheRightShapeCounts) {
    struct Case {
        int status;
        const char* body;
        bool counts;
    };
    const Case cases[] = {
        {200, R"({"jobs": [{"id": "j1", "status": "running", "created_at": "x"}]})", true},
        {201, R"({"jobs": []})", false},
        {204, "", false},
        {500, R"({"jobs": []})", false},
        {200, R"({"jobs": [{"id": "j1", "status": "running", "created_at": 5}]})", false},
        {200, "not json", false},
    };
    for (const Case& c : cases) {
        // Sets the answer anew for each row; the loop relies on the latest one being served.
        server.respond("GET", q("/api/jobs"),
                       Response::bytes(c.status, QByteArray(c.body), QByteArrayLiteral("application/json")));
        const auto outcome = finish(loader->loadJobs(q("s1"), token()));
        ASSERT_FALSE(outcome->error) << "never throws";
        EXPECT_EQ(outcome->value && *outcome->value, c.counts) << c.status << " " << c.body;
    }
}

// Unlike the job list, this read reports failure by throwing. A 401 is turned into the share
// program's own error, whose text asks the user to sign in.
TEST_F(ShareSheetLoaderTest, TheWorldSummaryRefusalReadsAsSignedOut) {
    server.respond("GET", q("/api/orgs/summary"), Response::error(401, q("Unauthorized")));
    auto refused = finish(loader->loadOrgSummary(token()));
    const auto error = refused->errorAs<ShareError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ShareError::Kind::notAuthenticated);
    EXPECT_EQ(error->errorDescription(), q("Please sign in to Tarvik first"));

    // A single object arrives where a list is expected. The status is fine, so the failure comes
    // from decoding and must not be mistaken for being signed out.
    server.respond("GET", q("/api/orgs/summary"), Response::json(boost::json::object{{"id", "w"}}));
    auto notAList = finish(loader->loadOrgSummary(token()));
    EXPECT_TRUE(notAList->error);
    EXPECT_FALSE(notAList->errorAs<ShareError>()) << "a decoding error passes as it is";

    server.respond("GET", q("/api/orgs/summary"),
                   Response::json(boost::json::array{{{"id", "w1"}, {"name", "Studio"}},
                                                     {{"id", "w2"}, {"name", "Home"}}}));
    // The worlds come back in the order in which the server listed them.
    auto listed = finish(loader->loadOrgSummary(token()));
    ASSERT_TRUE(listed->value);
    ASSERT_EQ(listed->value->size(), 2u);
    EXPECT_EQ((*listed->value)[1].name, q("Home"));
}

} // namespace
} // namespace tarvik::share::test
