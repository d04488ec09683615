/*
 * Checks the fake HTTP server the other tests rely on, first its two pure helpers, path matching
 * and ETag comparison, from tables, then the running server through a real QNetworkAccessManager.
 * A typical server test registers a route or a fixed response, sends a request, lets finishReply
 * wait for the end of the reply, and compares what the client received with what the server
 * captured. Client code runs on the test thread and needs its event loop, while a handler may
 * block without stopping that thread. Tests about starting, stopping and route registration build
 * their own servers instead of using the fixture.
 */
#include "TestClient.h"

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

using namespace tarvik::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the matching table. The raw path is given as it travels in the request, still
// percent-encoded, while the expected parameters are written decoded.
struct PatternCase {
    const char* pattern;
    const char* rawPath;
    bool matches;
    // Compared as a whole map, so a missing or an extra capture fails the row. It is not looked at
    // when no match is expected.
    QMap<QString, QString> params;
};

class RoutePatternTable : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RoutePatternTable, Matches) {
    const PatternCase& c = GetParam();
    const auto result = RoutePattern(QString::fromUtf8(c.pattern)).match(c.rawPath);
    ASSERT_EQ(result.has_value(), c.matches) << c.pattern << " against " << c.rawPath;
    // Rows that expect no match get here with an empty optional, which must not be dereferenced.
    if (result) {
        EXPECT_EQ(*result, c.params);
    }
}

// A ":name" takes exactly one segment and that segment may not be empty, while "*name" takes the
// whole rest, slashes included, and may be empty. For example "/api/scenes/a/b/fetch" has five
// segments against the four of "/api/scenes/:id/fetch", so it fails. A trailing slash counts as a
// difference, and literal segments are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutePatternTable,
    ::testing::Values(
        PatternCase{"/api/scenes/:id/fetch", "/api/scenes/s1/fetch", true, {{u"id"_s, u"s1"_s}}},
        // An encoded slash stays inside its segment and is decoded only in the parameter.
        PatternCase{"/api/scenes/:id/fetch", "/api/scenes/a%2Fb/fetch", true, {{u"id"_s, u"a/b"_s}}},
        PatternCase{"/api/scenes/:id/fetch", "/api/scenes/a/b/fetch", false, {}},
        PatternCase{"/api/scenes/:id/fetch", "/api/scenes//fetch", false, {}},
        PatternCase{"/api/scenes/:id/fetch", "/api/scenes/s1/fetch/", false, {}},
        PatternCase{"/api/scenes/:id", "/api/scenes/%C3%A9t%C3%A9", true, {{u"id"_s, u"été"_s}}},
        PatternCase{"/api/orgs/summary", "/api/orgs/summary", true, {}},
        PatternCase{"/api/orgs/summary", "/api/orgs/Summary", false, {}},
        // Literal segments compare with the decoded segment.
        PatternCase{"/api/orgs/summary", "/api/orgs/summ%61ry", true, {}},
        PatternCase{"/storage/*key", "/storage/a/b%20c.png", true, {{u"key"_s, u"a/b c.png"_s}}},
        PatternCase{"/storage/*key", "/storage/", true, {{u"key"_s, u""_s}}},
        PatternCase{"/storage/*key", "/other/a", false, {}}));

// One If-None-Match header value, which may be a list, against the current tag. The quotes are
// written out because they take part in the comparison.
struct EtagCase {
    const char* ifNoneMatch;
    const char* etag;
    bool matches;
};

class EtagTable : public ::testing::TestWithParam<EtagCase> {};

TEST_P(EtagTable, Matches) {
    const EtagCase& c = GetParam();
    EXPECT_EQ(etagMatches(c.ifNoneMatch, c.etag), c.matches) << c.ifNoneMatch << " vs " << c.etag;
}

// The rows fix four rules: a W/ prefix on the client's tag is ignored, one equal entry in a
// comma-separated list is enough, "*" matches whatever the tag is, and an empty header matches
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, EtagTable,
                         ::testing::Values(EtagCase{"\"h1\"", "\"h1\"", true},
                                           EtagCase{"\"h1\"", "\"h2\"", false},
                                           EtagCase{"W/\"h1\"", "\"h1\"", true},
                                           EtagCase{"\"a\", \"h1\"", "\"h1\"", true},
                                           EtagCase{"*", "\"h1\"", true}, EtagCase{"", "\"h1\"", false},
                                           // The quotes are part of the tag.
                                           EtagCase{"h1", "\"h1\"", false}));

// GoogleTest builds a new fixture for each test, so routes, captured requests and sequence numbers
// do not carry over from one test to the next.
class FakeServerTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    FakeServer server;
    // Declared after the server and therefore destroyed before it, so the client goes away while
    // the server object still exists.
    QNetworkAccessManager nam;
};

TEST_F(FakeServerTest, HandlerSeesTheWholeRequest) {
    // Filled by the handler through a reference. It is read only after finishReply has returned
    // with the handler's answer, so the assignment is complete by then.
    Request seen;
    server.route("POST", u"/api/scenes/:id/assets"_s, [&](const Request& r) {
        seen = r;
        return Response::json(201, {{"ok", true}});
    });
    QNetworkRequest request =
        makeRequest(server.url(u"/api/scenes/s%201/assets?since=a+b%2Bc&flag&x=1&x=2"_s),
                    {{"X-Tarvik-Client", "ios/1.0"}, {"Authorization", "Bearer t1"}});
    request.setRawHeader("Content-Type", "application/json");
    const TestReply reply = finishReply(nam.post(request, QByteArray(R"({"name":"n"})")));

    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(boost::json::parse(reply.body.toStdString()), (boost::json::object{{"ok", true}}));
    EXPECT_EQ(seen.method, "POST");
    // The raw path keeps its escapes and stops before the "?", while the decoded path turns "%20"
    // into a space.
    EXPECT_EQ(seen.rawPath, "/api/scenes/s%201/assets");
    EXPECT_EQ(seen.path, u"/api/scenes/s 1/assets"_s);
    EXPECT_EQ(seen.param(u"id"_s), u"s 1"_s);
    EXPECT_EQ(seen.routePattern, u"/api/scenes/:id/assets"_s);
    EXPECT_EQ(seen.rawQuery, "since=a+b%2Bc&flag&x=1&x=2");
    EXPECT_EQ(seen.queryValue(u"since"_s), u"a b+c"_s); // "+" is a space, "%2B" a plus
    // A key without "=" is present with an empty value.
    EXPECT_EQ(seen.queryValue(u"flag"_s), u""_s);
    // Repeated keys stay separate and in order: since, flag, x=1, x=2 make four entries, and index
    // 3 is the second x.
    EXPECT_EQ(seen.query.size(), 4);
    EXPECT_EQ(seen.query[3], std::make_pair(u"x"_s, u"2"_s));
    // The lookup ignores letter case, as the client set this name with capitals.
    EXPECT_EQ(seen.header("x-tarvik-client"), "ios/1.0");
    EXPECT_EQ(seen.bearerToken(), "t1");
    EXPECT_EQ(seen.json(), (boost::json::object{{"name", "n"}}));

    // Headers come in the order the client wrote them.
    QList<QByteArray> names;
    for (const Header& h : seen.headers) {
        names.append(h.name.toLower());
    }
    // indexOf gives -1 for an absent name, which would also be "less than". The header and token
    // checks above establish that both headers arrived.
    EXPECT_LT(names.indexOf("x-tarvik-client"), names.indexOf("authorization"));
}

TEST_F(FakeServerTest, LaterRouteWinsAndUnknownPathsAre404) {
    server.respond("GET", u"/api/me"_s, Response::text(200, "first"));
    server.respond("GET", u"/api/me"_s, Response::text(200, "second"));

    EXPECT_EQ(finishReply(nam.get(makeRequest(server.url(u"/api/me"_s)))).body, "second");
    const TestReply missing = finishReply(nam.get(makeRequest(server.url(u"/api/nothing"_s))));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(boost::json::parse(missing.body.toStdString()), (boost::json::object{{"error", "Not found"}}));
    // The method is part of the route.
    EXPECT_EQ(finishReply(nam.post(makeRequest(server.url(u"/api/me"_s)), QByteArray())).status, 404);
    // Unmatched requests are captured too.
    ASSERT_TRUE(server.waitForRequest("GET", u"/api/nothing"_s));
    // The assertion before this line is fatal because front() on an empty list is undefined. An
    // empty pattern marks a request that no route took.
    EXPECT_TRUE(server.requestsTo("GET", u"/api/nothing"_s).front().routePattern.isEmpty());
}

TEST_F(FakeServerTest, AnswersCarryAnyStatusHeadersAndBytes) {
    // The length is passed explicitly because the third byte is zero and would otherwise end the
    // string after two bytes.
    const QByteArray notUtf8("\xff\xfe\x00\x80 raw", 8);
    server.respond("GET", u"/bytes"_s, Response::bytes(200, notUtf8, "application/octet-stream"));
    server.respond("GET", u"/empty"_s, Response::empty(200));
    server.respond("GET", u"/html"_s, Response::html(502, "<html><body>Bad gateway</body></html>"));
    server.respond("GET", u"/teapot"_s,
                   Response::text(418, "short and stout").withHeader("X-One", "1").withHeader("X-Two", "2"));
    server.respond("DELETE", u"/gone"_s, Response::empty(204));

    const TestReply bytes = finishReply(nam.get(makeRequest(server.url(u"/bytes"_s))));
    EXPECT_EQ(bytes.body, notUtf8);
    EXPECT_EQ(bytes.header("Content-Type"), "application/octet-stream");

    const TestReply empty = finishReply(nam.get(makeRequest(server.url(u"/empty"_s))));
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.error, QNetworkReply::NoError);
    EXPECT_TRUE(empty.body.isEmpty());
    // An explicit zero length tells the client that the answer is complete without a body.
    EXPECT_EQ(empty.header("Content-Length"), "0");

    const TestReply html = finishReply(nam.get(makeRequest(server.url(u"/html"_s))));
    // Qt reports a 5xx answer as a network error, yet the status, headers and body must still
    // reach the test.
    EXPECT_EQ(html.status, 502);
    EXPECT_EQ(html.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(html.body.startsWith("<html>"));

    const TestReply teapot = finishReply(nam.get(makeRequest(server.url(u"/teapot"_s))));
    EXPECT_EQ(teapot.status, 418);
    EXPECT_EQ(teapot.header("X-One"), "1");
    EXPECT_EQ(teapot.body, "short and stout");

    const TestReply gone = finishReply(nam.deleteResource(makeRequest(server.url(u"/gone"_s))));
    EXPECT_EQ(gone.status, 204);
    EXPECT_TRUE(gone.body.isEmpty());
}

TEST_F(FakeServerTest, HandlerExceptionBecomes500AndDropHangsUp) {
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void, which does not fit a handler.
    server.route("GET", u"/throws"_s, [](const Request&) -> Response { throw std::runtime_error("boom"); });
    server.respond("GET", u"/drop"_s, Response::dropConnection());

    const TestReply thrown = finishReply(nam.get(makeRequest(server.url(u"/throws"_s))));
    EXPECT_EQ(thrown.status, 500);
    EXPECT_EQ(boost::json::parse(thrown.body.toStdString()), (boost::json::object{{"error", "boom"}}));

    // A status HTTP cannot carry is reported as a failure of the handler.
    server.respond("GET", u"/bad-status"_s, Response::empty(42));
    // Registering the response succeeds; the bad status only shows when a request is answered, and
    // the message names the number.
    const TestReply bad = finishReply(nam.get(makeRequest(server.url(u"/bad-status"_s))));
    EXPECT_EQ(bad.status, 500);
    EXPECT_TRUE(bad.body.contains("invalid status 42"));

    const TestReply dropped = finishReply(nam.get(makeRequest(server.url(u"/drop"_s))));
    // No status line ever arrived, so zero separates a dropped connection from a server that
    // answered with an error.
    EXPECT_EQ(dropped.status, 0);
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
}

TEST_F(FakeServerTest, ConditionalAnswerGives304ForTheSameTag) {
    server.route("GET", u"/api/scenes/:id/fetch"_s, [](const Request& r) {
        // The handler offers the full answer each time, and the helper decides from the request's
        // If-None-Match. With "h2" the client gets a 304 without a body; with "h1" or no header it
        // gets the 200. The tag is attached in both outcomes.
        return Response::conditional(r, "\"h2\"", Response::json({{"v", 1}}));
    });
    const TestReply first = finishReply(nam.get(makeRequest(server.url(u"/api/scenes/s1/fetch"_s))));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.header("ETag"), "\"h2\"");

    QNetworkRequest again = makeRequest(server.url(u"/api/scenes/s1/fetch"_s), {{"If-None-Match", "\"h2\""}});
    // Keeps Qt from answering out of a cache, so the reply reports the server's own 304.
    again.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const TestReply notModified = finishReply(nam.get(again));
    EXPECT_EQ(notModified.status, 304);
    EXPECT_EQ(notModified.header("ETag"), "\"h2\"");
    EXPECT_TRUE(notModified.body.isEmpty());

    const TestReply stale = finishReply(
        nam.get(makeRequest(server.url(u"/api/scenes/s1/fetch"_s), {{"If-None-Match", "\"h1\""}})));
    EXPECT_EQ(stale.status, 200);
}

// The wait pumps the main thread's event loop: the client below only sends its request while events
// are processed, so a wait that blocked the thread would time out.
TEST_F(FakeServerTest, WaitForRequestLetsAMainThreadClientRun) {
    server.respond("PUT", u"/api/logs"_s, Response::empty(200));
    QNetworkReply* reply = nam.put(makeRequest(server.url(u"/api/logs"_s)), QByteArray("line"));
    const auto captured = server.waitForRequest("PUT", u"/api/logs"_s);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->body, "line");
    // Numbering starts at one, and this is the first request the fixture's server has seen.
    EXPECT_EQ(captured->sequence, 1);
    EXPECT_EQ(finishReply(reply).status, 200);

    // A wait that is expected to fail lasts for its whole timeout, so it is kept short.
    EXPECT_FALSE(server.waitForRequest("GET", u"/never"_s, std::chrono::milliseconds(50)));
    // On timeout the call returns what has arrived so far: two were asked for, one is there.
    EXPECT_EQ(server.waitForRequests("PUT", u"/api/logs"_s, 2, std::chrono::milliseconds(50)).size(), 1);
    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(FakeServerTest, GateHoldsTheAnswerUntilOpened) {
    auto gate = server.gate();
    // The handler holds its own copy of the gate handle. The route lives in the fixture's server,
    // which outlasts this local variable, so a reference would dangle.
    server.route("GET", u"/slow"_s, [gate](const Request&) {
        gate->wait();
        return Response::text(200, "late");
    });
    QNetworkReply* reply = nam.get(makeRequest(server.url(u"/slow"_s)));
    // Makes sure the handler has reached the gate. Without this, the unfinished reply below could
    // simply mean that the request had not arrived yet.
    ASSERT_TRUE(gate->waitForWaiters(1));
    // The request is captured while its answer is held.
    EXPECT_TRUE(server.waitForRequest("GET", u"/slow"_s));
    // The predicate never holds, so this is a plain 50 ms wait that gives an answer slipping past
    // the gate time to show up.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(reply->isFinished());

    // Must come before finishReply, since the handler cannot return its answer while the gate is
    // closed.
    gate->open();
    const TestReply answered = finishReply(reply);
    EXPECT_EQ(answered.body, "late");
}

TEST(FakeServerLifecycle, StopReleasesHeldAnswersAndOpenStreams) {
    FakeServer server;
    ASSERT_TRUE(server.start());
    auto gate = server.gate();
    server.route("GET", u"/slow"_s, [gate](const Request&) {
        gate->wait();
        return Response::text(200, "late");
    });
    auto stream = server.eventStream(u"/api/me/stream"_s);
    QNetworkAccessManager nam;
    QNetworkReply* slow = nam.get(makeRequest(server.url(u"/slow"_s)));
    QNetworkReply* streaming = nam.get(makeRequest(server.url(u"/api/me/stream"_s)));
    // Both waits are needed before stopping: they establish that one handler is blocked and one
    // stream is connected, which is the situation under test.
    ASSERT_TRUE(gate->waitForWaiters(1));
    ASSERT_TRUE(stream->waitForClient());

    server.stop(); // must not hang on the held handler or the open stream
    EXPECT_FALSE(server.isRunning());
    // Nothing in the test opens the gate; stopping the server does, and that lets the blocked
    // handler return.
    EXPECT_TRUE(gate->isOpen());
    // Only the end of both replies matters here, so their status and body are left unchecked.
    finishReply(slow);
    finishReply(streaming);
    EXPECT_EQ(stream->connectedCount(), 0);
}

TEST(FakeServerLifecycle, TwoInstancesRunSideBySide) {
    FakeServer a;
    FakeServer b;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_NE(a.port(), b.port());
    a.respond("GET", u"/api/me"_s, Response::text(200, "a"));
    b.respond("GET", u"/api/me"_s, Response::text(200, "b"));

    QNetworkAccessManager nam;
    // Both requests are under way before either is awaited, so the two servers are in use at the
    // same time.
    QNetworkReply* fromA = nam.get(makeRequest(a.url(u"/api/me"_s)));
    QNetworkReply* fromB = nam.get(makeRequest(b.url(u"/api/me"_s)));
    EXPECT_EQ(finishReply(fromA).body, "a");
    EXPECT_EQ(finishReply(fromB).body, "b");
    // One request on each side shows that neither server captured the other's traffic.
    EXPECT_EQ(a.requestCount(), 1);
    EXPECT_EQ(b.requestCount(), 1);

    // A taken port is refused rather than shared.
    FakeServer c;
    // Asking for a particular port that is in use makes start return false; without an argument
    // each server got a different port.
    EXPECT_FALSE(c.start(a.port()));
}

} // namespace

namespace {

// A server that installs its own routes in parts asks for one route per method and path: a second
// one for the same pair, whatever its parameters are called, is refused at once; another method or
// another path is not, and once the check is off a test overrides as before.
TEST(FakeServerUniqueRoutes, ASecondRouteForTheSameMethodAndPathIsAnError) {
    FakeServer server;
    // Has to be switched on before the routes are added, as the check happens at registration.
    server.setUniqueRoutes(true);
    server.respond("POST", u"/api/providers/:id/crud"_s, Response::text(200, "first"));
    EXPECT_THROW(server.respond("POST", u"/api/providers/:provider/crud"_s, Response::text(200, "second")),
                 DuplicateRoute);
    server.respond("GET", u"/api/providers/:id/crud"_s, Response::text(200, "get"));
    // An event stream occupies a GET route, so it collides with the GET route just added and not
    // with the POST one.
    EXPECT_THROW(server.eventStream(u"/api/providers/:x/crud"_s), DuplicateRoute);
    // Patterns are compared with each other, not the paths they accept. This literal route is
    // allowed although "/api/providers/:id/crud" would match the same request.
    server.respond("POST", u"/api/providers/eink/crud"_s, Response::text(200, "literal"));
    server.respond("POST", u"/api/providers/:id/crud/:more"_s, Response::text(200, "longer"));
    server.respond("POST", u"/storage/*key"_s, Response::text(200, "rest"));
    EXPECT_THROW(server.respond("POST", u"/storage/*path"_s, Response::text(200, "rest again")),
                 DuplicateRoute);

    server.setUniqueRoutes(false);
    server.respond("POST", u"/api/providers/:id/crud"_s, Response::text(200, "override"));
    ASSERT_TRUE(server.start());
    QNetworkAccessManager nam;
    // The path fits both the first route and the override, and the later one answers. The literal
    // "eink" route does not fit "p".
    EXPECT_EQ(finishReply(nam.post(makeRequest(server.url(u"/api/providers/p/crud"_s)), QByteArray())).body,
              "override");
}

} // namespace
