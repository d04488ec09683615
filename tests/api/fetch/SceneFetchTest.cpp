// The scene fetch and the world load against the fake workspace server.
#include "../APITestSupport.h"

#include "api/fetch/OrganizationFetch.h"
#include "api/fetch/SceneFetch.h"
#include "model/coding/DecodingError.h"
#include "model/coding/JSONParse.h"

#include <QCryptographicHash>

#include <boost/json.hpp>

#include <mutex>

namespace tarvik::api::test {
namespace {

namespace json = boost::json;

// The scene record that payload() puts in its answers. Its id s1 is the id fetch() asks for by
// default, and its parent and root are the world w1, so the converted scene can be checked against
// the request.
const char* kScene = R"({"id":"s1","parentId":"w1","rootSceneId":"w1","name":"Launch","description":"",
    "isArchived":false,"createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";

// Makes a cell that reads without complaint. The metric payload has to carry "value": the tests
// below break a cell by leaving that key out. The name serves as the label too, so a long name
// makes the cell longer twice over, which the tests with large bodies use to reach their sizes.
json::object cell(const char* id, const char* name) {
    return {{"id", id},
            {"name", name},
            {"type", "tarvik/metric"},
            {"widgetData", {{"type", "metric"}, {"value", "1"}, {"label", name}}}};
}

// A number inside `depth` lists, one within the other.
json::value nested(int depth) {
    // Wraps from the inside out, one list per turn: depth 0 gives the bare number 1, depth 2 gives
    // [[1]]. The loop needs no recursion here, whatever the depth asked for.
    json::value v = 1;
    for (int i = 0; i < depth; ++i)
        v = json::array{std::move(v)};
    return v;
}

// A payload with the required keys and the scene; `extra` members are merged in.
json::object payload(const char* kind, json::array changed = {}, json::array removed = {},
                     json::object extra = {}) {
    // The head is h1 for every kind, so a test that moves the scene on has to overwrite it. Under
    // "assets" both lists are written even when empty, because an answer without "removed" fails
    // to decode.
    json::object p{{"v", 1},
                   {"kind", kind},
                   {"head", "h1"},
                   {"assets", {{"changed", std::move(changed)}, {"removed", std::move(removed)}}},
                   {"scene", json::parse(kScene)}};
    // Assignment by key adds a new member or replaces one written above, so `extra` wins over the
    // defaults. A null value is stored as a JSON null, which is how the tests send "members": null
    // as opposed to leaving the key out.
    for (auto& member : extra)
        p[member.key()] = member.value();
    return p;
}

// Tests here register an answer with serve(), run the client's fetch through fetch() and look at
// the outcome, which holds a value or an error. Tests about the payload's content use fetched(),
// which does all three steps and hands back the applied part. Tests about statuses, headers or
// errors need the whole outcome and so call fetch() themselves.
class SceneFetchTest : public APIServiceFixture {
  protected:
    // Serves one fixed answer for the scene fetch route.
    void serve(Response response) {
        // The handler runs after serve() has returned, so it holds its own copy of the response; a
        // reference to the parameter would dangle. Tests call serve() again in the middle of a
        // test and count on the newest answer taking the place of the one before.
        server.route("GET", QStringLiteral("/api/scenes/:id/fetch"),
                     [response](const Request&) { return response; });
    }
    std::shared_ptr<OutcomeOf<SceneFetchResponse>> fetch(std::optional<QString> since = std::nullopt,
                                                         std::optional<QString> etag = std::nullopt,
                                                         QString sceneId = QStringLiteral("s1")) {
        // The defaults make a first fetch of s1: no earlier head and no ETag. Passing std::nullopt
        // and passing an empty string are different calls here, and the request test checks that
        // both send the same thing.
        return finish(fetchScene(*service, std::move(sceneId), std::move(since), std::move(etag)));
    }
    // For answers that are expected to decode. It serves the body with the default status and
    // fetches without a head or ETag.
    AppliedFetch fetched(json::object body) {
        serve(Response::json(body));
        auto outcome = fetch();
        // The ASSERT macros return without a value and so can't be used in a function that returns
        // one. The failure is recorded here and the test goes on with an empty AppliedFetch, so
        // after a failed decode later expectations may fail as well; the first message is the one
        // to read.
        if (outcome->error)
            ADD_FAILURE() << describeError(outcome->error).toStdString();
        // An outcome with a value may still have nothing applied, as with a 304, so both levels
        // are checked before the result is taken out.
        return outcome->value ? outcome->value->applied.value_or(AppliedFetch{}) : AppliedFetch{};
    }
};

// --- the request ----------------------------------------------------------------------------------

TEST_F(SceneFetchTest, RequestCarriesSinceAndETagOnlyWhenGiven) {
    serve(Response::json(payload("snapshot")));
    struct Case {
        std::optional<QString> since;
        std::optional<QString> etag;
        QByteArray target;
        std::optional<QByteArray> ifNoneMatch;
    };
    // The second row passes strings that are present but empty, and they must count as not given:
    // no "since=" and no blank If-None-Match. The last row holds characters with a meaning in a
    // query: a bare & would end the value after "a+b" and a bare + can be read as a space, so they
    // travel as %26 and %2B, and the space as %20.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/api/scenes/s1/fetch", std::nullopt},
        {QString(), QString(), "/api/scenes/s1/fetch", std::nullopt},
        {QStringLiteral("h1"), QStringLiteral("\"h1\""), "/api/scenes/s1/fetch?since=h1",
         QByteArray("\"h1\"")},
        {QStringLiteral("a+b&c d"), QStringLiteral("W/\"x\""), "/api/scenes/s1/fetch?since=a%2Bb%26c%20d",
         QByteArray("W/\"x\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The rows share one server, so the record is emptied first; otherwise the count of one
        // request would fail from the second row on.
        server.clearRequests();
        auto outcome = fetch(c.since, c.etag);
        ASSERT_TRUE(outcome->value);
        const auto requests = server.requestsTo("GET", QStringLiteral("/api/scenes/:id/fetch"));
        ASSERT_EQ(requests.size(), 1);
        const auto& r = requests.front();
        EXPECT_EQ(r.target, c.target);
        // The expected side is an optional, so in the rows without an ETag the header has to be
        // missing altogether; one sent with an empty value would not compare equal.
        EXPECT_EQ(r.header("If-None-Match"), c.ifNoneMatch);
        EXPECT_EQ(r.bearerToken(), auth.validToken());
        EXPECT_TRUE(r.hasHeader("X-Tarvik-Client"));
        EXPECT_TRUE(r.hasHeader("X-Tarvik-Timezone"));
        // The second row's `since` is present but empty while the request has no such parameter,
        // so comparing the two would fail there. For the other rows this reads the value back
        // decoded: a%2Bb%26c%20d has to give "a+b&c d" again.
        if (c.since && !c.since->isEmpty()) {
            EXPECT_EQ(r.queryValue(QStringLiteral("since")), c.since);
        }
    }
    // The standard road logs the call under its path.
    EXPECT_FALSE(logs->matching(QStringLiteral("/api/scenes/s1/fetch")).empty());
}

// An id is data, so its slashes and question mark are escaped. Unescaped, this one would climb out
// of /api/scenes and reach /api/orgs/w1 with a query of its own. The = stays as it is, since it is
// allowed inside a path segment. The raw path is compared because a decoded one would look the
// same whether or not the slashes had been escaped.
TEST_F(SceneFetchTest, SceneIdStaysOnePathSegment) {
    serve(Response::json(payload("snapshot")));
    auto outcome = fetch(std::nullopt, std::nullopt, QStringLiteral("../orgs/w1?x=1"));
    ASSERT_TRUE(outcome->value);
    const auto r = server.requests().back();
    EXPECT_EQ(r.rawPath, QByteArray("/api/scenes/..%2Forgs%2Fw1%3Fx=1/fetch"));
    EXPECT_FALSE(r.hasQuery);
}

// Escaping can't rescue these ids. An empty one leaves no segment at all, and the dots are
// unreserved characters in a URL, so %2E%2E means the same as ".." and may be resolved away. The
// fetch therefore ends with invalidURL, and the request count after the loop shows that it does so
// before anything is sent.
TEST_F(SceneFetchTest, IdsThatCannotBeOneSegmentSendNothing) {
    serve(Response::json(payload("snapshot")));
    for (const char* id : {"", ".", ".."}) {
        auto outcome = fetch(std::nullopt, std::nullopt, QString::fromUtf8(id));
        ASSERT_TRUE(outcome->error) << id;
        EXPECT_EQ(outcome->errorAs<APIError>(), APIError::invalidURL()) << id;
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// A bad server address ends in the same error as a bad id, so a caller can't tell the two apart by
// the error alone.
TEST_F(SceneFetchTest, UnusableServerAddressSendsNothing) {
    env.serverURL = QStringLiteral("not a server");
    auto outcome = fetch();
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->errorAs<APIError>(), APIError::invalidURL());
    EXPECT_EQ(server.requestCount(), 0);
}

// --- statuses --------------------------------------------------------------------------------------

TEST_F(SceneFetchTest, Statuses) {
    // A row with a kind expects a value of that kind, and a row without one expects
    // invalidResponse. The table covers both ways a status can disagree with its body: a good
    // payload under the wrong status, and a body where none belongs.
    struct Case {
        const char* what;
        Response response;
        std::optional<SceneFetchResponse::Kind> kind; // none: invalidResponse
    };
    // The status alone decides: this body is no scene payload, and would fail to decode if the
    // client tried to read it.
    Response notModifiedWithBody = Response::json(304, json::object{{"ignored", true}});
    // Of the 2xx statuses listed, just 200 gives a payload. 201 is refused although its body is a
    // complete snapshot, and 204 is refused instead of being read as "no change". For 404 the
    // server's own message doesn't reach the error; it is invalidResponse as for the others.
    const Case cases[] = {
        {"304", Response::empty(304), SceneFetchResponse::Kind::notModified},
        {"304 with a body", notModifiedWithBody, SceneFetchResponse::Kind::notModified},
        {"200", Response::json(payload("snapshot")), SceneFetchResponse::Kind::payload},
        {"201", Response::json(201, payload("snapshot")), std::nullopt},
        {"204", Response::empty(204), std::nullopt},
        {"404", Response::error(404, QStringLiteral("Scene not found")), std::nullopt},
        {"500 with a payload body", Response::json(500, payload("snapshot")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.response);
        // A head and an ETag are sent along, so that a 304 is a sensible answer to the request.
        auto outcome = fetch(QStringLiteral("h0"), QStringLiteral("\"h0\""));
        if (c.kind) {
            ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
            EXPECT_EQ(outcome->value->kind, *c.kind);
            // `applied` is filled exactly when the kind is payload, which lets callers test either
            // one.
            EXPECT_EQ(outcome->value->applied.has_value(), *c.kind == SceneFetchResponse::Kind::payload);
        } else {
            EXPECT_EQ(outcome->errorAs<APIError>(), APIError::invalidResponse());
        }
    }
}

TEST_F(SceneFetchTest, ETagOfTheAnswer) {
    // The ETag is taken from the response header alone. Both bodies here name the head h1, yet the
    // second answer, sent without the header, has no ETag: the client doesn't make one up from the
    // head, and its absence is no error.
    Response tagged = Response::json(payload("snapshot"));
    tagged.withHeader("etag", "\"h1\"");
    serve(tagged);
    auto outcome = fetch();
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(outcome->value->etag, QStringLiteral("\"h1\"")); // header names match without regard to case

    serve(Response::json(payload("snapshot")));
    outcome = fetch();
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(outcome->value->kind, SceneFetchResponse::Kind::payload);
    EXPECT_FALSE(outcome->value->etag);
}

// A scene whose server state moves h1 → h2: the first fetch is a snapshot, the next one names h1
// and gets a delta, the third names h2 with its ETag and gets 304.
TEST_F(SceneFetchTest, SnapshotThenDeltaThenNotModified) {
    // Plays a server with two states. Without `since` it sends the h1 snapshot, and with one it
    // sends the delta to h2. Response::conditional compares the request's If-None-Match with the
    // tag given and answers 304 if they agree. The third fetch still builds a delta, with "?" as
    // its since, but the client gets the 304 in its place.
    server.route("GET", QStringLiteral("/api/scenes/:id/fetch"), auth.protect([](const Request& r) {
        const auto since = r.queryValue(QStringLiteral("since"));
        if (!since)
            return Response::conditional(
                r, "\"h1\"", Response::json(payload("snapshot", {cell("c1", "One"), cell("c2", "Two")})));
        auto delta = payload("delta", {cell("c2", "Two again")}, {"c1"},
                             {{"since", *since == QStringLiteral("h1") ? "h1" : "?"}});
        // payload() wrote h1. The client takes its next `since` from this head, so leaving it
        // would make the third fetch ask from h1 again.
        delta["head"] = "h2";
        return Response::conditional(r, "\"h2\"", Response::json(delta));
    }));

    auto first = fetch();
    ASSERT_TRUE(first->value) << describeError(first->error).toStdString();
    ASSERT_TRUE(first->value->applied);
    // A reference into the outcome that `first` shares ownership of; it stays good as long as
    // `first` is kept and not reassigned, and the second fetch still reads the head through it.
    const AppliedFetch& snapshot = *first->value->applied;
    EXPECT_TRUE(snapshot.isSnapshot);
    EXPECT_EQ(snapshot.head, QStringLiteral("h1"));
    ASSERT_EQ(snapshot.assetsChanged.size(), 2u);
    EXPECT_EQ(snapshot.assetsChanged[0].id, QStringLiteral("c1"));
    EXPECT_EQ(snapshot.assetsChanged[1].id, QStringLiteral("c2"));
    EXPECT_EQ(first->value->etag, QStringLiteral("\"h1\""));

    // The tag "h1" is sent but the server is now at "h2", so the conditional answer is the full
    // delta and not a 304. Head and ETag are handed on as a pair from the same answer.
    auto second = fetch(snapshot.head, first->value->etag);
    ASSERT_TRUE(second->value) << describeError(second->error).toStdString();
    ASSERT_TRUE(second->value->applied);
    const AppliedFetch& delta = *second->value->applied;
    EXPECT_FALSE(delta.isSnapshot);
    EXPECT_EQ(delta.head, QStringLiteral("h2"));
    ASSERT_EQ(delta.assetsChanged.size(), 1u);
    EXPECT_EQ(delta.assetsChanged[0].name, QStringLiteral("Two again"));
    EXPECT_EQ(delta.assetsRemoved, std::vector<QString>{QStringLiteral("c1")});
    EXPECT_EQ(second->value->etag, QStringLiteral("\"h2\""));

    auto third = fetch(delta.head, second->value->etag);
    ASSERT_TRUE(third->value);
    EXPECT_TRUE(third->value->isNotModified());
    // The 304 alone doesn't prove which head was sent, since the handler matches on the tag only.
    // The last request is therefore checked for both values of the second answer.
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.header("If-None-Match"), QByteArray("\"h2\""));
    EXPECT_EQ(sent.queryValue(QStringLiteral("since")), QStringLiteral("h2"));
}

// The server refuses the first request for its expired token, the client renews the token and
// repeats the request: two requests and one renewal. More renewals would point to a loop, and a
// single request would mean that the old token had been accepted.
TEST_F(SceneFetchTest, ExpiredTokenIsRenewedOnce) {
    server.route("GET", QStringLiteral("/api/scenes/:id/fetch"),
                 auth.protect([](const Request&) { return Response::json(payload("snapshot")); }));
    auth.expire(auth.validToken());
    auto outcome = fetch();
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_EQ(env.renewals, 1);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/api/scenes/:id/fetch")).size(), 2);
}

// --- the payload ------------------------------------------------------------------------------------

TEST_F(SceneFetchTest, KindAndRole) {
    // Kind and role are JSON values and not strings, so that a row can also send null.
    struct Case {
        json::value kind;
        json::value myRole;
        bool isSnapshot;
        std::optional<model::MemberRole> role;
    };
    // Both words are matched exactly, case and spaces included. A kind other than "snapshot"
    // counts as a delta and doesn't fail the fetch, even "snapshot " with its trailing space. An
    // unknown role leaves myRole empty, unlike a member record, where "guest" turns into member.
    const Case cases[] = {
        {"snapshot", "owner", true, model::MemberRole::owner},
        {"delta", "admin", false, model::MemberRole::admin},
        {"Snapshot", "viewer", false, model::MemberRole::viewer},
        {"full", "guest", false, std::nullopt},
        {"snapshot ", "Owner", false, std::nullopt},
        {"snapshot", nullptr, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(json::serialize(c.kind) + " " + json::serialize(c.myRole));
        auto body = payload("x");
        body["kind"] = c.kind;
        body["myRole"] = c.myRole;
        const auto f = fetched(body);
        EXPECT_EQ(f.isSnapshot, c.isSnapshot);
        EXPECT_EQ(f.myRole, c.role);
    }
}

// Members, jobs and children are optional lists: empty means the server says there are none,
// absent means it says nothing about them. Mixing the two up would let a delta that leaves out
// "members" look like one that removes them all. The group order, layers and layer destinations
// have no such distinction and are plain empty lists when absent.
TEST_F(SceneFetchTest, AbsentAndEmptyListsStayApart) {
    const char* member =
        R"({"id":"m1","sceneId":"s1","userId":"u1","role":"guest","invitedAt":"2024-05-01T12:00:00Z",
        "joinedAt":"when","name":"Grace"})";
    const char* job =
        R"({"id":"j1","sceneId":"elsewhere","createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";
    const char* child = R"({"id":"s2","parentId":"s1","name":"Child","description":"","isArchived":false,
        "createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";

    // Absent lists.
    auto bare = payload("delta");
    // The head may be missing as well. The fetch still succeeds, but gives the caller nothing to
    // send as the next `since`.
    bare.erase("head");
    const auto absent = fetched(bare);
    EXPECT_FALSE(absent.head);
    EXPECT_FALSE(absent.members);
    EXPECT_FALSE(absent.jobs);
    EXPECT_FALSE(absent.children);
    EXPECT_FALSE(absent.jobCounts);
    EXPECT_TRUE(absent.assetGroupOrder.empty() && absent.layers.empty() && absent.layerDestinations.empty());

    // Null lists read as absent.
    const auto nulls = fetched(payload("delta", {}, {},
                                       {{"members", nullptr},
                                        {"jobs", nullptr},
                                        {"children", nullptr},
                                        {"assetGroupOrder", nullptr},
                                        {"layers", nullptr}}));
    EXPECT_FALSE(nulls.members || nulls.jobs || nulls.children);
    EXPECT_TRUE(nulls.assetGroupOrder.empty() && nulls.layers.empty());

    // Empty lists stay empty lists.
    const auto empty = fetched(payload("delta", {}, {},
                                       {{"members", json::array{}},
                                        {"jobs", json::array{}},
                                        {"children", json::array{}},
                                        {"layerDestinations", json::array{}}}));
    // An ASSERT, because the next line dereferences all three.
    ASSERT_TRUE(empty.members && empty.jobs && empty.children);
    EXPECT_TRUE(empty.members->empty() && empty.jobs->empty() && empty.children->empty());

    // Full lists are converted in order.
    const model::TKDate before = model::TKDate::systemNow().addingSeconds(-1);
    // The fetch takes its own "now", which a test can't set, so the join time "when" is checked
    // against a moment one second before the call. The margin absorbs rounding between the two
    // readings.
    const auto full = fetched(payload(
        "snapshot", {}, {},
        {{"members", json::array{json::parse(member)}},
         {"jobs", json::array{json::parse(job)}},
         {"children", json::array{json::parse(child)}},
         {"assetGroupOrder", json::array{"g2", "g1"}},
         {"jobCounts", {{"open", 1}, {"done", 2}, {"archived", 0}, {"total", 3}}},
         {"layers", json::array{{{"id", "l1"},
                                 {"slug", "me"},
                                 {"name", "Mine"},
                                 {"detail", ""},
                                 {"kind", "personal"},
                                 {"sortOrder", 0}}}},
         {"layerDestinations", json::array{{{"label", "Public"}, {"detail", "d"}, {"kind", "public"}}}}}));
    ASSERT_TRUE(full.scene);
    EXPECT_EQ(full.scene->id, QStringLiteral("s1"));
    ASSERT_TRUE(full.members && full.members->size() == 1);
    // The record's role is "guest", which has no role of its own in the model and becomes member.
    EXPECT_EQ(full.members->front().role, model::MemberRole::member);
    ASSERT_TRUE(full.members->front().joinedAt);
    EXPECT_GE(*full.members->front().joinedAt, before); // an unreadable join time becomes "now"
    ASSERT_TRUE(full.jobs && full.jobs->size() == 1);
    EXPECT_EQ(full.jobs->front().sceneId, QStringLiteral("s1")); // the fetched scene, not the record's
    ASSERT_TRUE(full.children && full.children->size() == 1);
    EXPECT_EQ(full.children->front().parentId, QStringLiteral("s1"));
    EXPECT_EQ(full.assetGroupOrder, (std::vector<QString>{QStringLiteral("g2"), QStringLiteral("g1")}));
    ASSERT_TRUE(full.jobCounts);
    EXPECT_EQ(full.jobCounts->total, 3);
    // Of the counts, "blocked" may be left out and then stays empty, not 0. A missing "total"
    // fails the whole answer, as a later test shows.
    EXPECT_FALSE(full.jobCounts->blocked);
    ASSERT_EQ(full.layers.size(), 1u);
    EXPECT_EQ(full.layers[0].kind, model::SceneLayerInfo::Kind::personal);
    ASSERT_EQ(full.layerDestinations.size(), 1u);
    EXPECT_FALSE(full.layerDestinations[0].value);
}

// A cell nested past the readers' bound is malformed alone: deep free-form fields leave that one
// cell out (one error line), a deep widget payload keeps the cell without it; the other cells read.
TEST_F(SceneFetchTest, ADeeplyNestedCellFailsAloneNotTheScene) {
    struct Case {
        const char* what;
        const char* key;
        int depth;
        bool kept;       // the deep cell is in the answer
        bool hasPayload; // and has its widget payload
    };
    // The depths keep clear of the bound on both sides, because the cell and the lists around it
    // add a few levels of their own to the 200 or 300 made here.
    const Case cases[] = {
        {"fields within the bound", "fields", 200, true, true},
        {"fields past the bound", "fields", 300, false, false},
        {"widget payload past the bound", "widgetData", 300, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied per row, since the last check counts the lines of this row alone.
        logs->clear();
        json::object deep = cell("c2", "Deep");
        if (std::string_view(c.key) == "fields")
            deep["fields"] = {{"k", nested(c.depth)}};
        else
            deep["widgetData"] = nested(c.depth);
        const auto f = fetched(payload("snapshot", {cell("c1", "One"), deep, cell("c3", "Three")}));
        std::vector<QString> ids;
        for (const auto& a : f.assetsChanged)
            ids.push_back(a.id);
        EXPECT_EQ(ids, c.kept ? (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c2"),
                                                      QStringLiteral("c3")})
                              : (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c3")}));
        // Index 1 is the deep cell only if it was kept; when it is left out, c3 moves up into that
        // place.
        if (c.kept) {
            EXPECT_EQ(f.assetsChanged[1].widgetData.has_value(), c.hasPayload);
        }
        EXPECT_EQ(logs->matching(QStringLiteral("[ServerAsset]")).size(), c.depth > 256 ? 1u : 0u);
    }
}

// A cell whose widget payload is malformed is kept without it, and one error line names it; a cell
// whose own required field is broken fails the whole answer with the decoder's error.
TEST_F(SceneFetchTest, BadCellPayloadIsDroppedButABadCellFailsTheAnswer) {
    json::object broken = cell("c2", "Broken");
    // A metric without "value" can't be read as a widget. The selfTitled flag beside it is picked
    // up separately, so it has to survive the loss of the payload.
    broken["widgetData"] = {{"type", "metric"}, {"label", "no value"}, {"selfTitled", true}};
    const auto f = fetched(payload("snapshot", {cell("c1", "One"), broken, cell("c3", "Three")}));
    ASSERT_EQ(f.assetsChanged.size(), 3u);
    EXPECT_TRUE(f.assetsChanged[0].widgetData);
    EXPECT_FALSE(f.assetsChanged[1].widgetData);
    EXPECT_EQ(f.assetsChanged[1].name, QStringLiteral("Broken"));
    EXPECT_TRUE(f.assetsChanged[1].selfTitled);
    EXPECT_TRUE(f.assetsChanged[2].widgetData);
    const auto lines = logs->matching(QStringLiteral("[ServerAsset]"));
    ASSERT_EQ(lines.size(), 1u);
    // Just the start of the line is compared: the cell's type and id, which are needed to find the
    // bad cell. The rest is the decoder's reason.
    EXPECT_TRUE(lines[0].message.startsWith(
        QStringLiteral("[ServerAsset] widgetData decode failed for tarvik/metric c2: ")))
        << lines[0].message.toStdString();
    EXPECT_EQ(lines[0].level, model::LogLevel::error);

    struct Case {
        const char* what;
        json::value body;
    };
    json::object nameless = cell("c2", "x");
    nameless.erase("name");
    json::object badFields = cell("c2", "x");
    badFields["fields"] = "text";
    auto withBadCounts = payload("snapshot");
    withBadCounts["jobCounts"] = {{"open", 1}, {"done", 1}, {"archived", 1}};
    auto withBadMember = payload("snapshot");
    withBadMember["members"] =
        json::array{{{"id", "m"}, {"sceneId", "s1"}, {"role", "owner"}, {"name", "n"}}};
    auto withoutRemoved = payload("snapshot");
    withoutRemoved["assets"] = {{"changed", json::array{}}};
    // Each row breaks one required part, and the whole answer is lost with it. Text in "fields"
    // belongs here although fields that are nested too deeply cost only their own cell: the first
    // is a wrong type, the second a breach of the depth bound. "removed" has to be present even
    // when there is nothing to remove.
    const Case failures[] = {
        {"a cell without name", payload("snapshot", {cell("c1", "One"), nameless})},
        {"a cell whose fields are text", payload("snapshot", {badFields})},
        {"job counts without total", withBadCounts},
        {"a member without invitation time", withBadMember},
        {"assets without removed", withoutRemoved},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        serve(Response::json(c.body));
        auto outcome = fetch();
        ASSERT_TRUE(outcome->error);
        EXPECT_TRUE(outcome->errorAs<model::DecodingError>()) << describeError(outcome->error).toStdString();
    }
    // Three bodies that arrive with status 200: nothing at all, text that isn't JSON, and good
    // JSON whose top level is a list and not an object. All end in a decoding error, not in
    // invalidResponse.
    for (const QByteArray& body : {QByteArray(), QByteArray("<html>"), QByteArray("[]")}) {
        SCOPED_TRACE(body.toStdString());
        serve(Response::bytes(200, body, "application/json"));
        auto outcome = fetch();
        EXPECT_TRUE(outcome->errorAs<model::DecodingError>());
    }
}

TEST_F(SceneFetchTest, TheAnswerCarriesTheDigestOfItsBody) {
    // A small body has its digest made after its decode, a large one beside it on another thread.
    const auto cells = [](int count, bool lastBroken) {
        json::array changed;
        for (int i = 0; i < count; ++i) {
            const std::string id = "c" + std::to_string(i);
            json::object c = cell(id.c_str(), "A cell with a name long enough to fill a larger answer");
            // The broken cell comes last, so the decode reads through all the others before it
            // fails. With the large body that leaves time for the digest to be under way on its
            // own thread when the error comes.
            if (lastBroken && i == count - 1)
                c.erase("name");
            changed.push_back(std::move(c));
        }
        return changed;
    };
    for (const int count : {2, 4000}) {
        SCOPED_TRACE(count);
        const QByteArray body =
            QByteArray::fromStdString(json::serialize(payload("snapshot", cells(count, false))));
        // Makes sure that the two counts really fall on either side of 256 KiB. That is 262144
        // bytes, so 4000 cells need about 66 bytes each, which the long name alone nearly gives,
        // while two cells stay far below. If the cells shrank, the test would stop here and not
        // quietly cover one path twice.
        ASSERT_EQ(body.size() >= 256 * 1024, count > 2);
        serve(Response::bytes(200, body, "application/json"));
        auto outcome = fetch();
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        ASSERT_TRUE(outcome->value->applied);
        EXPECT_EQ(outcome->value->applied->assetsChanged.size(), static_cast<std::size_t>(count));
        // The digest is the SHA-1 of the bytes as received. That is why the body is serialized
        // once and served as raw bytes: the test hashes the very same ones.
        EXPECT_EQ(outcome->value->applied->bodyDigest,
                  QCryptographicHash::hash(body, QCryptographicHash::Sha1));

        // A body that fails to decode fails the fetch as before, whatever became of its digest.
        serve(Response::json(payload("snapshot", cells(count, true))));
        auto failed = fetch();
        EXPECT_TRUE(failed->errorAs<model::DecodingError>()) << describeError(failed->error).toStdString();
    }
}

TEST_F(SceneFetchTest, ALargeSceneDecodesAsOneThreadDecodesIt) {
    // More than 4 MiB of cells, whose list the decode reads in two parts on two threads when the body
    // has room behind its bytes, and on one thread when it has none. In each part a cell is left out
    // and a payload is dropped, each with its line.
    json::array changed;
    for (int i = 0; i < 60000; ++i) {
        const std::string id = "c" + std::to_string(i);
        json::object c = cell(id.c_str(), "A cell with a name long enough to fill a larger answer");
        // One bad payload and one cell that is too deep near the start, and one of each near the
        // end, so that both parts of a split list have something to report. The two deep cells are
        // left out, which makes 60000 - 2 = 59998, and the four faults give four lines.
        if (i == 1000 || i == 55000)
            c["widgetData"] = {{"type", "metric"}, {"label", "no value"}};
        if (i == 2000 || i == 58000)
            c["fields"] = {{"k", nested(300)}};
        changed.push_back(std::move(c));
    }
    const std::string text = json::serialize(payload("snapshot", std::move(changed)));
    ASSERT_GT(text.size(), 4u << 20);
    QByteArray roomy;
    // The 4096 spare bytes behind the text are what lets the decode take its two-thread path. The
    // space is reserved before the append, which then fits without a new allocation.
    roomy.reserve(static_cast<qsizetype>(text.size()) + 4096);
    roomy.append(text.data(), static_cast<qsizetype>(text.size()));
    const QByteArray tight = QByteArray::fromStdString(text);
    // Both conditions are asserted because the results would agree trivially if the two bodies
    // took the same path.
    ASSERT_TRUE(model::hasReadPadding(roomy));
    ASSERT_FALSE(model::hasReadPadding(tight));

    // Calls the decode directly, without a server in between, so that the test decides how much
    // room lies behind the bytes. The log is emptied first, and the lines returned belong to this
    // decode alone.
    const auto decoded = [&](const QByteArray& body) {
        logs->clear();
        AppliedFetch f = decodeFetchedBody(body, QStringLiteral("s1"));
        std::vector<QString> lines;
        for (const auto& e : logs->matching(QStringLiteral("[ServerAsset]")))
            lines.push_back(e.message);
        return std::make_pair(std::move(f), std::move(lines));
    };
    const auto [inTwo, inTwoLines] = decoded(roomy);
    const auto [oneThread, oneThreadLines] = decoded(tight);
    ASSERT_EQ(inTwo.assetsChanged.size(), 59998u);
    ASSERT_EQ(oneThread.assetsChanged.size(), 59998u);
    // Compared by position, so cells joined in the wrong order would show. From index 2000 on, the
    // ids run one ahead of the index, because c2000 was left out.
    for (std::size_t i = 0; i < inTwo.assetsChanged.size(); ++i) {
        const auto& a = inTwo.assetsChanged[i];
        const auto& b = oneThread.assetsChanged[i];
        ASSERT_EQ(a.id, b.id) << i;
        ASSERT_EQ(a.name, b.name) << i;
        ASSERT_EQ(a.widgetData.has_value(), b.widgetData.has_value()) << i;
    }
    // The lines must come in cell order as well: c1000, c2000, c55000, c58000. Lines from the
    // second part may not overtake those of the first, whichever thread is done sooner. The last
    // line therefore tells of a cell left out, not of a dropped payload.
    EXPECT_EQ(inTwoLines, oneThreadLines);
    ASSERT_EQ(inTwoLines.size(), 4u);
    EXPECT_TRUE(inTwoLines[3].startsWith(QStringLiteral("[ServerAsset] cell left out: ")))
        << inTwoLines[3].toStdString();
    EXPECT_EQ(inTwo.bodyDigest, oneThread.bodyDigest);
}

// --- the world with its scenes ------------------------------------------------------------------------

class OrganizationFetchTest : public APIServiceFixture {
  protected:
    // The flag has no default, so each test says whether it wants the archived scenes.
    std::shared_ptr<OutcomeOf<OrganizationFull>> load(bool includeArchived,
                                                      QString id = QStringLiteral("w1")) {
        return finish(fetchOrganizationFull(*service, std::move(id), includeArchived));
    }
};

// The archived scene s2 is listed before s1, so a client that sorted or filtered the list would be
// noticed. The member has no userId, and its role "guest" is unknown to the model.
const char* kWorldFull = R"({"id":"w1","name":"Studio","slug":"studio","isArchived":false,"sortOrder":4,
    "settings":{"requireApproval":false},"createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z",
    "scenes":[{"id":"s2","parentId":"w1","name":"B","description":"","isArchived":true,"createdAt":"2024-05-01T12:00:00Z",
               "updatedAt":"2024-05-01T12:00:00Z"},
              {"id":"s1","parentId":"w1","name":"A","description":"","isArchived":false,"createdAt":"2024-05-01T12:00:00Z",
               "updatedAt":"2024-05-01T12:00:00Z"}],
    "members":[{"id":"m1","sceneId":"w1","role":"guest","invitedAt":"2024-05-01T12:00:00Z","name":"Ada"}]})";

TEST_F(OrganizationFetchTest, LoadsTheWorldItsScenesAndMembers) {
    server.respond("GET", QStringLiteral("/api/orgs/:id/full"), Response::json(json::parse(kWorldFull)));
    // The parameter is sent when true and left out when false, not sent as "false". The server
    // gives the same body both times and the archived scene is expected in both results: choosing
    // the scenes is the server's part, and the client passes on what it gets.
    for (const bool archived : {true, false}) {
        SCOPED_TRACE(archived);
        server.clearRequests();
        auto outcome = load(archived);
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        const Request r = server.requests().back();
        EXPECT_EQ(r.target, archived ? QByteArray("/api/orgs/w1/full?includeArchived=true")
                                     : QByteArray("/api/orgs/w1/full"));
        const auto& full = *outcome->value;
        EXPECT_EQ(full.world.id, QStringLiteral("w1"));
        EXPECT_EQ(full.world.sortOrder, 4);
        EXPECT_FALSE(full.world.requireApproval);
        ASSERT_EQ(full.scenes.size(), 2u);
        EXPECT_EQ(full.scenes[0].id, QStringLiteral("s2"));
        EXPECT_TRUE(full.scenes[0].isArchived);
        EXPECT_EQ(full.scenes[1].id, QStringLiteral("s1"));
        ASSERT_EQ(full.members.size(), 1u);
        EXPECT_EQ(full.members[0].role, model::MemberRole::member);
        EXPECT_EQ(full.members[0].userId, QString());
    }
}

TEST_F(OrganizationFetchTest, EmptyListsFailuresAndStatuses) {
    auto empty = json::parse(kWorldFull).as_object();
    empty["scenes"] = json::array{};
    empty["members"] = json::array{};
    server.respond("GET", QStringLiteral("/api/orgs/:id/full"), Response::json(empty));
    auto outcome = load(false);
    ASSERT_TRUE(outcome->value);
    EXPECT_TRUE(outcome->value->scenes.empty() && outcome->value->members.empty());

    // An empty member list is fine but a missing one is an error, unlike in the scene fetch, where
    // absent lists are allowed.
    auto noMembers = empty;
    noMembers.erase("members");
    server.respond("GET", QStringLiteral("/api/orgs/:id/full"), Response::json(noMembers));
    EXPECT_TRUE(load(false)->errorAs<model::DecodingError>());

    // 304 is refused too: this load is given no ETag to send, so "not modified" is no answer it
    // could use. 204 and 304 are sent without a body, as HTTP demands, and the others with a good
    // one, so that the status alone causes the failure.
    for (const int status : {201, 204, 304, 403}) {
        SCOPED_TRACE(status);
        server.respond("GET", QStringLiteral("/api/orgs/:id/full"),
                       status == 204 || status == 304 ? Response::empty(status)
                                                      : Response::json(status, empty));
        EXPECT_EQ(load(false)->errorAs<APIError>(), APIError::invalidResponse());
    }

    server.clearRequests();
    // This address parses as a URL but its scheme isn't one for HTTP, so it is a different case
    // from the unreadable address in the scene test. The count was reset above, so 0 speaks for
    // this load.
    env.serverURL = QStringLiteral("ftp://nowhere");
    EXPECT_EQ(load(true)->errorAs<APIError>(), APIError::invalidURL());
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace tarvik::api::test
