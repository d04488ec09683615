// The job, scene-cell and profile calls against the fake server.
#include "ContentTestSupport.h"

#include "api/content/JobCalls.h"

namespace tarvik::api::test {
namespace {

// Exercises the job, scene-cell and profile calls end to end. A test registers an answer for a
// method and route pattern, runs the call's coroutine through finish(), then checks both the
// decoded outcome and the request that the server recorded. Reads go through checkStatuses, which
// pairs answers with expected results, while writes share one table of cases and one loop. The
// server and its last answer per route are shared within a test, so an answer has to be registered
// before the call that needs it.
const char* kConversation = R"({"id":"j1","title":"Write","sceneId":"elsewhere","status":"active",
    "createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";

// Wraps the one record in a "jobs" array and appends the given members as raw JSON. The text in
// extra must hold at least one member, because a comma is already written before it: "offset":0
// gives {"jobs":[...],"offset":0}, while an empty text would leave a trailing comma and invalid
// JSON.
std::string jobsPage(const char* extra) {
    return std::string(R"({"jobs":[)") + kConversation + "]," + extra + "}";
}

const char* kCell = R"({"id":"a1","name":"Notes","type":"tarvik/note"})";

class JobCallsTest : public ContentCallsTest {};

TEST_F(JobCallsTest, JobPageAddressCarriesSceneLimitOffsetAndFilter) {
    serve("GET", QStringLiteral("/api/jobs"), 200, jobsPage(R"("hasMore":true,"offset":100,"limit":50)"));
    auto page = finish(fetchJobs(*service, QStringLiteral("S"), std::nullopt, 50, 100));
    ASSERT_TRUE(page->value) << describeError(page->error).toStdString();
    // A filter of nullopt leaves the parameter out altogether. The comparison is on the raw
    // target, so it also fixes the order of the parameters: scene, limit, offset, then the filter
    // when there is one.
    EXPECT_EQ(lastRequest().target, QByteArray("/api/jobs?scene_id=S&limit=50&offset=100"));
    EXPECT_TRUE(page->value->hasMore);
    ASSERT_EQ(page->value->jobs.size(), 1u);
    // The job belongs to the scene the page was asked for, not the one the record names.
    EXPECT_EQ(page->value->jobs[0].sceneId, QStringLiteral("S"));

    // Texts reach the server as they were: "&", "=", "+" and spaces are encoded in the query.
    finish(fetchJobs(*service, QStringLiteral("a&b=c"), QStringLiteral("open + done"), 50, 0));
    const Request r = lastRequest();
    // Raw and decoded forms are both checked. Without encoding, "a&b=c" would split into
    // scene_id=a and a second parameter b=c, and a bare "+" may be read as a space by a form
    // decoder.
    EXPECT_EQ(r.target,
              QByteArray("/api/jobs?scene_id=a%26b%3Dc&limit=50&offset=0&filter=open%20%2B%20done"));
    EXPECT_EQ(r.queryValue(QStringLiteral("scene_id")), QStringLiteral("a&b=c"));
    EXPECT_EQ(r.queryValue(QStringLiteral("filter")), QStringLiteral("open + done"));
}

TEST_F(JobCallsTest, JobPageStatusesAndShapes) {
    // The first row spells the member "has_more" and the test above uses "hasMore", so both
    // spellings have to decode. The undecodable rows drop "offset", "limit" and "jobs" in turn.
    // The 201 row carries a body that would decode, which shows that the status decides before the
    // body does. The call is passed as a lambda so that a fresh task can be made for a row.
    checkStatuses<JobPage>("GET", QStringLiteral("/api/jobs"),
                           {
                               ok(200, jobsPage(R"("has_more":false,"offset":0,"limit":50)")),
                               undecodable(200, jobsPage(R"("hasMore":false,"limit":50)")),
                               undecodable(200, jobsPage(R"("hasMore":false,"offset":0)")),
                               undecodable(200, R"({"hasMore":false,"offset":0,"limit":50})"),
                               invalid(201, jobsPage(R"("hasMore":false,"offset":0,"limit":50)")),
                               invalid(304),
                               invalid(500, R"({"error":"boom"})"),
                           },
                           [this] { return fetchJobs(*service, QStringLiteral("S"), std::nullopt, 50, 0); });
}

TEST_F(JobCallsTest, SceneCellsQueryItemsOnlyWhenAsked) {
    // One registered answer serves all the cases, since they differ in the query and not in the
    // path. The group order is spelled in snake case here and still has to arrive in
    // assetGroupOrder.
    serve("GET", QStringLiteral("/api/scenes/:id/assets"), 200,
          std::string(R"({"assets":[)") + kCell + R"(],"asset_group_order":["Planning"]})");
    struct Case {
        bool enrich;
        bool refresh;
        // No list and an empty list are different values here, but both must leave assetIds out of
        // the address.
        std::optional<std::vector<QString>> ids;
        QByteArray target;
    };
    // A flag appears in the query when it is true and is left out when false, not sent as "false".
    // Ids are joined by a comma that is itself encoded, so a and b become a%2Cb.
    const Case cases[] = {
        {false, false, std::nullopt, "/api/scenes/S/assets"},
        {false, false, std::vector<QString>{}, "/api/scenes/S/assets"},
        {true, true, std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")},
         "/api/scenes/S/assets?enrich=true&refresh=true&assetIds=a%2Cb"},
        {false, true, std::nullopt, "/api/scenes/S/assets?refresh=true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        auto outcome = finish(fetchSceneAssets(*service, QStringLiteral("S"), c.enrich, c.refresh, c.ids));
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        EXPECT_EQ(lastRequest().target, c.target);
        // A missing parameter and an empty one both compare equal to QString() here, so this line
        // checks the decoded list while the target comparison above tells those two apart.
        EXPECT_EQ(lastRequest().queryValue(QStringLiteral("assetIds")).value_or(QString()),
                  c.ids && !c.ids->empty() ? QStringLiteral("a,b") : QString());
        // The size is asserted, not just expected, because the next line indexes the first
        // element.
        ASSERT_EQ(outcome->value->assets.size(), 1u);
        EXPECT_EQ(outcome->value->assets[0].id, QStringLiteral("a1"));
        EXPECT_EQ(outcome->value->assetGroupOrder, std::vector<QString>{QStringLiteral("Planning")});
    }
}

TEST_F(JobCallsTest, SceneCellsWithoutGroupOrderOrWithoutCells) {
    // An empty "assets" array is a valid answer, but the member itself is required: a body with
    // only the group order does not decode. The group order may be missing.
    checkStatuses<SceneAssets>(
        "GET", QStringLiteral("/api/scenes/:id/assets"),
        {ok(200, R"({"assets":[]})"), undecodable(200, R"({"assetGroupOrder":[]})"), invalid(204)},
        [this] { return fetchSceneAssets(*service, QStringLiteral("S"), false, false); });
    // An explicit null for the group order counts as an empty list and does not fail the decoding.
    serve("GET", QStringLiteral("/api/scenes/:id/assets"), 200, R"({"assets":[],"assetGroupOrder":null})");
    auto outcome = finish(fetchSceneAssets(*service, QStringLiteral("S"), false, false));
    ASSERT_TRUE(outcome->value);
    EXPECT_TRUE(outcome->value->assetGroupOrder.empty());
}

// One row of the write table. The method and pattern both register the route and give the expected
// request, so a call that used another method would not reach its answer.
struct WriteCase {
    const char* name;
    QByteArray method;
    QString pattern;
    // Takes the service as an argument and returns a new task on each invocation, which the loop
    // below relies on: it runs a row five times, once for 200 and once for each of four refused
    // statuses.
    std::function<QCoro::Task<void>(APIService&)> call;
    // An empty string means that the request must have no body at all, which is different from an
    // empty JSON object.
    std::string body; // the JSON the server must receive
};

TEST_F(JobCallsTest, WritesSendTheirBodiesAndAcceptOnly200) {
    // The rows keep apart a value that is not given and one that is false or null. A bulk change
    // with nothing set still sends "updates":{}, a done flag of false is sent as false, and a
    // missing language is sent as an explicit null.
    const std::vector<WriteCase> cases = {
        {"auto-approve", "PATCH", QStringLiteral("/api/jobs/:id"),
         [](APIService& s) { return setJobAutoApprove(s, QStringLiteral("j1"), true); },
         R"({"auto_approve":true})"},
        {"done", "PATCH", QStringLiteral("/api/jobs/:id"),
         [](APIService& s) { return setJobDone(s, QStringLiteral("j1"), false); }, R"({"is_done":false})"},
        {"archived", "PATCH", QStringLiteral("/api/jobs/:id"),
         [](APIService& s) { return setJobArchived(s, QStringLiteral("j1"), true); },
         R"({"is_archived":true})"},
        {"move", "PATCH", QStringLiteral("/api/jobs/:id"),
         [](APIService& s) { return updateJob(s, QStringLiteral("j1"), QStringLiteral("s2")); },
         R"({"scene_id":"s2"})"},
        {"bulk, nothing", "POST", QStringLiteral("/api/jobs/bulk"),
         [](APIService& s) {
             return bulkUpdateJobs(s, {QStringLiteral("j1"), QStringLiteral("j2")}, {}, {});
         },
         R"({"job_ids":["j1","j2"],"updates":{}})"},
        {"bulk, done false", "POST", QStringLiteral("/api/jobs/bulk"),
         [](APIService& s) { return bulkUpdateJobs(s, {QStringLiteral("j1")}, false, std::nullopt); },
         R"({"job_ids":["j1"],"updates":{"is_done":false}})"},
        {"bulk, both", "POST", QStringLiteral("/api/jobs/bulk"),
         [](APIService& s) { return bulkUpdateJobs(s, {}, true, false); },
         R"({"job_ids":[],"updates":{"is_done":true,"is_archived":false}})"},
        {"language", "PATCH", QStringLiteral("/auth/me"),
         [](APIService& s) { return updateProfile(s, QStringLiteral("de")); }, R"({"language":"de"})"},
        {"no language", "PATCH", QStringLiteral("/auth/me"),
         [](APIService& s) { return updateProfile(s, std::nullopt); }, R"({"language":null})"},
        {"delete", "DELETE", QStringLiteral("/api/jobs/:id"),
         [](APIService& s) { return deleteJob(s, QStringLiteral("j1")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body is valid JSON with an unrelated member, so success must not depend on what the
        // answer contains.
        serve(c.method, c.pattern, 200, R"({"ignored":true})");
        auto done = finish(c.call(*service));
        EXPECT_FALSE(done->error) << describeError(done->error).toStdString();
        const Request r = lastRequest();
        EXPECT_EQ(r.method, c.method);
        // Holds for the DELETE row as well, although its body is empty.
        EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(r.bearerToken(), auth.validToken());
        EXPECT_TRUE(r.hasHeader("X-Tarvik-Client"));
        if (c.body.empty()) {
            EXPECT_TRUE(r.body.isEmpty());
        } else {
            // Both sides are parsed JSON, so the order of members and the white space do not
            // matter.
            EXPECT_EQ(lastBody(), json::parse(c.body));
        }
        // 201 and 204 are refused along with the real errors, because these calls take exactly 200
        // as success. Serving the route again replaces the 200 answer from above.
        for (int status : {201, 204, 400, 500}) {
            serve(c.method, c.pattern, status, "");
            auto refused = finish(c.call(*service));
            EXPECT_TRUE(Failure::of(refused->error).is(APIError::Kind::invalidResponse)) << status;
        }
    }
}

TEST_F(JobCallsTest, IdsAreOnePathSegment) {
    serve("DELETE", QStringLiteral("/api/jobs/:id"), 200, "");
    finish(deleteJob(*service, QStringLiteral("a/b?c")));
    // Unencoded, the slash would add a path segment and the question mark would start a query, so
    // the request would address something other than the job.
    EXPECT_EQ(lastRequest().rawPath, QByteArray("/api/jobs/a%2Fb%3Fc"));
    const int before = server.requestCount();
    // These ids cannot stand as a segment: an empty one leaves the address of the collection, and
    // dot segments are resolved away, so /api/jobs/.. would become /api/. They must fail with
    // invalidURL before anything is sent, which the unchanged request count confirms.
    for (const QString& id : {QString(), QStringLiteral(".."), QStringLiteral(".")}) {
        auto refused = finish(deleteJob(*service, id));
        EXPECT_TRUE(Failure::of(refused->error).is(APIError::Kind::invalidURL));
    }
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(JobCallsTest, ExpiredTokenIsRenewedOnce) {
    server.route("GET", QStringLiteral("/api/jobs"), auth.protect([](const Request&) {
        return Response::bytes(200, QByteArray(R"({"jobs":[],"hasMore":false,"offset":0,"limit":50})"),
                               "application/json");
    }));
    // The server stops accepting the token while the client still holds it. The first request is
    // therefore refused, the token is refreshed and the request is repeated, which makes two
    // requests and one refresh.
    auth.expire(auth.validToken());
    auto page = finish(fetchJobs(*service, QStringLiteral("S"), std::nullopt, 50, 0));
    ASSERT_TRUE(page->value) << describeError(page->error).toStdString();
    EXPECT_EQ(auth.refreshCount(), 1);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/api/jobs")).size(), 2);
}

} // namespace
} // namespace tarvik::api::test
