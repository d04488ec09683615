// Versions, diffs, runs, cell facts, opening cells and addresses.
#include "EndpointTestSupport.h"

#include "api/endpoints/CellFacts.h"
#include "api/endpoints/History.h"

namespace tarvik::api::test {
namespace {

// Drives the history and cell calls against the fake server, and decodes diff changes directly
// where no request is needed. A test sets the answer of a route, awaits the call, and checks the
// decoded value and the request that was sent. Three failures are kept apart: a body of the wrong
// shape is a DecodingError, an unexpected status is invalidResponse, and an id that cannot be put
// in a path is invalidURL. Opening a cell stands outside this scheme, as it succeeds even when the
// server refuses or the id is unusable.
class HistoryTest : public EndpointTest {};

// The entries differ on purpose. The first spells has_content with an underscore, the others
// hasContent. The first two share the ref r1 but not the commit, and the third has no commit and a
// time that is not a date.
const char* kVersions = R"({"versions":[
    {"ref":"r1","commit":"c1","time":"2025-01-02T03:04:05.120Z","actor":"Ana","message":"m","has_content":true,
     "jobCost":"0.25","changed":[{"assetId":"a1"}]},
    {"ref":"r1","commit":"c2","time":"2025-01-02T03:04:05Z","actor":"Ana","message":"m","hasContent":false},
    {"ref":"r2","time":"t","actor":"Bo","message":"m","hasContent":false}],
  "liveWriter":{"jobId":"j1","status":"running"}})";

TEST_F(HistoryTest, VersionLists) {
    server.respond("GET", QStringLiteral("/api/assets/:id/versions"),
                   Response::bytes(200, kVersions, "application/json"));
    auto outcome = finish(fetchAssetVersions(*service, QStringLiteral("a 1"), 50));
    ASSERT_TRUE(outcome->value) << failure(outcome).toStdString();
    EXPECT_EQ(lastRequest().target, QByteArray("/api/assets/a%201/versions?limit=50"));
    const auto& versions = outcome->value->versions;
    ASSERT_EQ(versions.size(), 3u);
    // An entry is identified by its commit, or by its ref when it has none, which gives c1, c2 and
    // r2.
    EXPECT_EQ(versions[0].id(), QStringLiteral("c1"));
    EXPECT_EQ(versions[1].id(), QStringLiteral("c2")) << "same ref, different commits: distinct entries";
    EXPECT_EQ(versions[2].id(), QStringLiteral("r2"));
    EXPECT_TRUE(versions[0].hasContent);
    // The cost is kept as text exactly as sent; a numeric jobCost is refused further down.
    EXPECT_EQ(versions[0].jobCost, QStringLiteral("0.25"));
    ASSERT_TRUE(outcome->value->liveWriter);
    EXPECT_EQ(outcome->value->liveWriter->status, QStringLiteral("running"));

    // 1.0e9 seconds lies in 2001, far from the dates in the list, so the fallback cannot be
    // mistaken for a parsed time.
    const model::TKDate now = model::TKDate::fromUnix(1.0e9);
    EXPECT_EQ(versions[0].date(now), *model::parseISO8601Flexible(u"2025-01-02T03:04:05.120Z"));
    EXPECT_EQ(versions[1].date(now), *model::parseISO8601Flexible(u"2025-01-02T03:04:05Z"));
    // The time "t" cannot be parsed, so the moment passed in is returned instead.
    EXPECT_EQ(versions[2].date(now), now);

    server.respond("GET", QStringLiteral("/api/scenes/:id/versions"),
                   Response::bytes(200, kVersions, "application/json"));
    EXPECT_TRUE(finish(fetchSceneVersions(*service, QStringLiteral("s1"), 5))->value);
    EXPECT_EQ(lastRequest().target, QByteArray("/api/scenes/s1/versions?limit=5"));

    // One flaw fails the whole list: a cost given as a number, a live writer without a status, or
    // a version that has only its ref.
    for (const char* body :
         {R"({"versions":[{"ref":"r","time":"t","actor":"a","message":"m","hasContent":true,
                                 "jobCost":0.25}]})",
          R"({"versions":[],"liveWriter":{"jobId":"j"}})", R"({"versions":[{"ref":"r"}]})"}) {
        server.respond("GET", QStringLiteral("/api/assets/:id/versions"),
                       Response::bytes(200, body, "application/json"));
        EXPECT_TRUE(isDecodingError(finish(fetchAssetVersions(*service, QStringLiteral("a1"), 1)))) << body;
    }
    // The same body decoded above with status 200; with 201 it is refused because of the status.
    server.respond("GET", QStringLiteral("/api/assets/:id/versions"),
                   Response::json(201, json::parse(kVersions)));
    EXPECT_EQ(apiErrorKind(finish(fetchAssetVersions(*service, QStringLiteral("a1"), 1))),
              APIError::Kind::invalidResponse);
}

TEST_F(HistoryTest, VersionContentAndRestore) {
    server.respond("GET", QStringLiteral("/api/assets/:id/versions/:ref"),
                   Response::json(json::parse(R"({"ref":"r1","fields":{"html":"<p>","fn":null,"n":1}})")));
    // The slash in the ref must become %2F, or the path would gain a segment and miss the route.
    // The tilde needs no escaping.
    auto content = finish(fetchAssetVersion(*service, QStringLiteral("a1"), QStringLiteral("HEAD~1/x")));
    ASSERT_TRUE(content->value) << failure(content).toStdString();
    EXPECT_EQ(lastRequest().target, QByteArray("/api/assets/a1/versions/HEAD~1%2Fx"));
    EXPECT_EQ(content->value->html(), QStringLiteral("<p>"));
    EXPECT_TRUE(content->value->hasFn()) << "a null value still counts";
    EXPECT_FALSE(content->value->hasData());
    // html, fn and n make three: the null fn is kept as an entry and not dropped while decoding.
    EXPECT_EQ(content->value->fields->size(), 3u);

    // The html entry exists but holds the number 3, and html() gives nothing rather than turning
    // it into text.
    AssetVersionContent numeric{QStringLiteral("r"), std::nullopt, std::nullopt,
                                model::AnyCodableMap{{QStringLiteral("html"), model::AnyCodable(qint64(3))}}};
    EXPECT_FALSE(numeric.html());
    // Content without a map of fields must answer no here, not read through the empty optional.
    EXPECT_FALSE(AssetVersionContent{}.hasFn());

    server.respond("POST", QStringLiteral("/api/assets/:id/restore"), Response::empty(200));
    auto restored = finish(
        restoreAssetVersion(*service, QStringLiteral("a1"), QStringLiteral("r1"), {QStringLiteral("fn")}));
    ASSERT_TRUE(restored->value) << failure(restored).toStdString();
    const Request sent = lastRequest();
    EXPECT_EQ(bodyOf(sent), json::parse(R"({"ref":"r1","layers":["fn"]})"));
    EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json"));
    // A 204 also means success in HTTP, but this call accepts it no more than the version list
    // accepts 201.
    server.respond("POST", QStringLiteral("/api/assets/:id/restore"), Response::empty(204));
    EXPECT_EQ(
        apiErrorKind(finish(restoreAssetVersion(*service, QStringLiteral("a1"), QStringLiteral("r1"), {}))),
        APIError::Kind::invalidResponse);
}

TEST_F(HistoryTest, DiffQueryAndDecoding) {
    server.respond("GET", QStringLiteral("/api/scenes/:id/diff"),
                   Response::json(json::parse(R"({"to":"c2","added":[],"removed":[],"changed":[]})")));
    struct Case {
        QString to;
        std::optional<QString> from;
        QByteArray target;
    };
    // Without a from the parameter is left out, while an empty one is sent as "from=". In the last
    // case & and # are escaped, since a bare & would start another parameter and a bare # would
    // end the query.
    const Case cases[] = {
        {QStringLiteral("c2"), std::nullopt, "/api/scenes/s1/diff?to=c2"},
        {QStringLiteral("c2"), QString(), "/api/scenes/s1/diff?to=c2&from="},
        {QStringLiteral("a&b"), QStringLiteral("c#1"), "/api/scenes/s1/diff?to=a%26b&from=c%231"},
    };
    for (const auto& c : cases) {
        auto diff = finish(fetchSceneDiff(*service, QStringLiteral("s1"), c.to, c.from));
        ASSERT_TRUE(diff->value) << failure(diff).toStdString();
        // The answer has no from, and the diff must not fill it in from the request.
        EXPECT_FALSE(diff->value->from);
        EXPECT_EQ(lastRequest().target, c.target);
    }
}

TEST(CommitDiffTest, FieldChangesReadLeniently) {
    struct Case {
        const char* json;
        QString type;
        QString label;
        std::optional<QString> old;
        std::optional<QString> neu;
        bool hasLines;
        std::optional<bool> truncated;
    };
    // A member of an unexpected type does not fail the change. A type that is not text, or is
    // missing, becomes "changed", and a missing or null label becomes "(untitled)", but an empty
    // label is kept. Numbers and booleans turn into text, so old 1 reads "1" and label true reads
    // "true", while an array or object as old or new reads as nothing.
    const Case cases[] = {
        {R"({"old":1,"new":2.5})", QStringLiteral("changed"), QStringLiteral("(untitled)"),
         QStringLiteral("1"), QStringLiteral("2.5"), false, std::nullopt},
        {R"({"type":3,"label":true,"old":[1],"new":{"a":1}})", QStringLiteral("changed"),
         QStringLiteral("true"), std::nullopt, std::nullopt, false, std::nullopt},
        {R"({"type":"diff","label":"","lines":[{"type":"added","text":"x","new_line":1}],"truncated":true})",
         QStringLiteral("diff"), QString(), std::nullopt, std::nullopt, true, true},
        {R"({"lines":[{"type":"added","text":"x"},{"type":"removed"}],"truncated":"yes","label":"L"})",
         QStringLiteral("changed"), QStringLiteral("L"), std::nullopt, std::nullopt, false, std::nullopt},
        {R"({"old":0.00001,"new":100000.0,"label":null})", QStringLiteral("changed"),
         QStringLiteral("(untitled)"), QStringLiteral("1e-05"), QStringLiteral("100000"), false,
         std::nullopt},
        {R"({"old":false,"new":"text"})", QStringLiteral("changed"), QStringLiteral("(untitled)"),
         QStringLiteral("false"), QStringLiteral("text"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto change =
            model::sharedJSONDecoder().decode<CommitDiff::FieldChange>(std::string_view(c.json));
        EXPECT_EQ(change.type, c.type);
        EXPECT_EQ(change.label, c.label);
        EXPECT_EQ(change.old, c.old);
        EXPECT_EQ(change.new_, c.neu);
        // Lines are kept or dropped as a whole: in the fourth case the second line has no text,
        // and the valid first one goes with it.
        EXPECT_EQ(change.lines.has_value(), c.hasLines);
        // Only a real boolean counts, so "yes" reads as no value at all.
        EXPECT_EQ(change.truncated, c.truncated);
    }
    // The leniency covers the members of a change, not the change itself: a null in the list fails
    // the whole diff.
    EXPECT_THROW(model::sharedJSONDecoder().decode<CommitDiff>(std::string_view(
                     R"({"to":"c","added":[],"removed":[],"changed":[{"assetId":"a","name":"n","type":"t",
                         "widgetType":"w","summary":"s","changes":[null]}]})")),
                 model::DecodingError);
    // The added list is left out here, and it is required even when there is nothing in it.
    EXPECT_THROW(model::sharedJSONDecoder().decode<CommitDiff>(
                     std::string_view(R"({"to":"c","removed":[],"changed":[]})")),
                 model::DecodingError);
}

TEST(LooseTextTest, NumbersInTheirShortestForm) {
    // Whole numbers lose their decimal point and -0.0 its sign. 0.0001 is still written out, while
    // 0.00001 switches to 1e-05 with a two-digit exponent. The last literal is 2^53 + 1, which a
    // double cannot hold, so it is already 9007199254740992 before it is turned into text.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {100000.0, "100000"},
        {-7.25, "-7.25"},
        {1.5e-7, "1.5e-07"},
        {123456.789, "123456.789"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(looseNumberText(x), QString::fromLatin1(text)) << x;
    // 1e19 is above the signed 64-bit maximum of about 9.22e18, so it cannot be written by way of
    // such an integer.
    EXPECT_FALSE(looseNumberText(1e19).isEmpty()) << "outside the 64-bit range any text will do";
}

// An id that cannot be a path segment fails the task the call hands back; the call itself never
// throws, so callers that start the task and await it later still see the failure.
TEST_F(HistoryTest, IdsThatCannotBeAPathSegmentFailTheTask) {
    using Call = std::function<std::optional<APIError::Kind>(const QString&)>;
    // The calls return tasks of different types; keeping only the kind of error lets them all fit
    // into one table.
    const auto kindOf = [](auto&& task) { return apiErrorKind(finish(std::move(task))); };
    // Calls that take two ids get the bad one in both places.
    const std::pair<const char*, Call> calls[] = {
        {"asset versions", [&](const QString& id) { return kindOf(fetchAssetVersions(*service, id, 5)); }},
        {"scene versions", [&](const QString& id) { return kindOf(fetchSceneVersions(*service, id, 5)); }},
        {"one version", [&](const QString& id) { return kindOf(fetchAssetVersion(*service, id, id)); }},
        {"restore",
         [&](const QString& id) {
             return kindOf(restoreAssetVersion(*service, id, id, {QStringLiteral("fn")}));
         }},
        {"diff", [&](const QString& id) { return kindOf(fetchSceneDiff(*service, id, id, std::nullopt)); }},
        {"runs", [&](const QString& id) { return kindOf(fetchSubscriptionRuns(*service, id, id)); }},
    };
    for (const auto& [name, call] : calls) {
        // An empty id would leave a gap between two slashes, and "." or ".." is resolved away as a
        // relative step, so the request could end up at a different path.
        for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            SCOPED_TRACE(std::string(name) + " '" + id.toStdString() + "'");
            std::optional<APIError::Kind> kind;
            EXPECT_NO_THROW(kind = call(id));
            EXPECT_EQ(kind, APIError::Kind::invalidURL);
        }
    }
    // Six calls with three ids each make 18 attempts, and none may reach the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HistoryTest, SubscriptionRunsBecomeJobsOfTheGivenScene) {
    server.respond("GET", QStringLiteral("/api/subscriptions/:id/runs"),
                   Response::json(json::parse(R"({"jobs":[{"id":"j1","sceneId":"elsewhere","title":"Run",
                       "createdAt":"2025-01-02T03:04:05Z","updatedAt":"2025-01-02T03:04:05Z"}]})")));
    auto runs = finish(fetchSubscriptionRuns(*service, QStringLiteral("sub1"), QStringLiteral("s1")));
    ASSERT_TRUE(runs->value) << failure(runs).toStdString();
    ASSERT_EQ(runs->value->size(), 1u);
    // The answer says "elsewhere", but the scene the caller passed replaces it.
    EXPECT_EQ((*runs->value)[0].sceneId, QStringLiteral("s1"));
    server.respond("GET", QStringLiteral("/api/subscriptions/:id/runs"),
                   Response::json(json::object{{"jobs", json::array{}}}));
    auto none = finish(fetchSubscriptionRuns(*service, QStringLiteral("sub1"), QStringLiteral("s1")));
    ASSERT_TRUE(none->value) << failure(none).toStdString();
    EXPECT_TRUE(none->value->empty());
    // An empty list of jobs is a valid answer, whereas null in its place is not.
    server.respond("GET", QStringLiteral("/api/subscriptions/:id/runs"),
                   Response::json(json::object{{"jobs", nullptr}}));
    EXPECT_TRUE(isDecodingError(
        finish(fetchSubscriptionRuns(*service, QStringLiteral("sub1"), QStringLiteral("s1")))));
}

TEST_F(HistoryTest, CellFacts) {
    // The answer mixes last_run with lastChange, and both spellings must be read. It leaves out
    // updated and the run's duration, which are optional.
    server.respond("GET", QStringLiteral("/api/assets/:id/facts"),
                   Response::json(json::parse(R"({"cellId":"a1","name":"Revenue","kind":"formula",
                       "source":{"kind":"cells","cells":[]},"feeds":[],"ops":["sum"],
                       "last_run":{"jobId":"j","calls":3,"failed":0},
                       "lastChange":{"at":"2025-01-02T03:04:05.120Z","actor":"Ana","message":"m"}})")));
    auto facts = finish(fetchCellFacts(*service, QStringLiteral("a1"), QStringLiteral("s 1")));
    ASSERT_TRUE(facts->value) << failure(facts).toStdString();
    EXPECT_EQ(lastRequest().target, QByteArray("/api/assets/a1/facts?scene=s%201"));
    EXPECT_FALSE(facts->value->updated);
    ASSERT_TRUE(facts->value->source.cells);
    // An empty list of cells stays a present, empty list and is not turned into a missing one.
    EXPECT_TRUE(facts->value->source.cells->empty());
    ASSERT_TRUE(facts->value->lastRun);
    EXPECT_FALSE(facts->value->lastRun->durationMs);
    ASSERT_TRUE(facts->value->lastChange);
    EXPECT_EQ(facts->value->lastChange->date(), *model::parseISO8601Flexible(u"2025-01-02T03:04:05.120Z"));

    // Facts are read strictly, unlike the changes of a diff. The flaws are, in order, no source,
    // an operation that is a number, an updated with nothing but its at, and a count of calls
    // given as text.
    for (const char* body :
         {R"({"cellId":"a","name":"n","kind":"k","feeds":[],"ops":[]})",
          R"({"cellId":"a","name":"n","kind":"k","source":{"kind":"x"},"feeds":[],"ops":[1]})",
          R"({"cellId":"a","name":"n","kind":"k","source":{"kind":"x"},"feeds":[],"ops":[],
                                 "updated":{"at":"x"}})",
          R"({"cellId":"a","name":"n","kind":"k","source":{"kind":"x"},"feeds":[],"ops":[],
                                 "lastRun":{"jobId":"j","calls":"3","failed":0}})"}) {
        server.respond("GET", QStringLiteral("/api/assets/:id/facts"),
                       Response::bytes(200, body, "application/json"));
        EXPECT_TRUE(
            isDecodingError(finish(fetchCellFacts(*service, QStringLiteral("a1"), QStringLiteral("s1")))))
            << body;
    }
    // With a 404 the status decides, so the empty body is not reported as a decoding error.
    server.respond("GET", QStringLiteral("/api/assets/:id/facts"), Response::empty(404));
    EXPECT_EQ(apiErrorKind(finish(fetchCellFacts(*service, QStringLiteral("a1"), QStringLiteral("s1")))),
              APIError::Kind::invalidResponse);

    CellFacts::Updated never{std::nullopt, std::nullopt, std::nullopt, QStringLiteral("ok"), std::nullopt};
    // Without a time there is no date, and unlike the date of a version there is no fallback to
    // pass in.
    EXPECT_FALSE(never.date());
}

TEST_F(HistoryTest, OpenCellNeverFailsAndAddressesAreResolved) {
    server.respond("POST", QStringLiteral("/api/scenes/:id/cells/:cell/open"), Response::empty(500));
    auto opened = finish(openCell(*service, QStringLiteral("s1"), QStringLiteral("c1")));
    EXPECT_TRUE(opened->value) << "a notice never fails";
    EXPECT_EQ(lastRequest().target, QByteArray("/api/scenes/s1/cells/c1/open"));
    // The id ".." cannot be a path segment, yet the call still ends in success and simply sends
    // nothing.
    EXPECT_TRUE(finish(openCell(*service, QStringLiteral(".."), QStringLiteral("c1")))->value);
    // This count is 0 only because lastRequest above cleared the record of the first opening.
    EXPECT_EQ(server.requestCount(), 0);

    // The answer spells one id sceneId and the other asset_id, and the second must still fill
    // assetId.
    server.respond("GET", QStringLiteral("/api/address"),
                   Response::json(json::parse(R"({"sceneId":"s1","asset_id":"a1"})")));
    auto address = finish(resolveAddress(*service, QString()));
    ASSERT_TRUE(address->value) << failure(address).toStdString();
    EXPECT_EQ(address->value->assetId, QStringLiteral("a1"));
    // An empty reference is still sent, as an empty ref parameter, and the server decides what it
    // means.
    EXPECT_EQ(lastRequest().target, QByteArray("/api/address?ref="));
}

} // namespace
} // namespace tarvik::api::test
