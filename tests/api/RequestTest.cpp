/*
 * Checks how the API client turns text into URLs, requests and path segments, and how it reports
 * what comes back. The tests on the fixture set env or register a route on the test server, run a
 * service call to its end with finish, then read the value or error of the outcome and the
 * requests the server recorded. The other tests call free functions and error types directly and
 * need no server. A route has to be registered before the call that uses it, and recorded requests
 * add up within a test unless they are cleared.
 */
#include "APITestSupport.h"

#include "api/URLSafety.h"
#include "model/coding/DecodingError.h"

namespace tarvik::api::test {
namespace {

class RequestTest : public APIServiceFixture {};

// --- resolving and building --------------------------------------------------------------------

TEST_F(RequestTest, ResolveURL) {
    env.serverURL = QStringLiteral("https://work.example");
    struct Case {
        const char* text;
        // No value means the text must be refused.
        std::optional<const char*> expected;
    };
    // The server address has no trailing slash, yet a path with or without a leading slash gives
    // the same URL. A full http or https address is kept as it is, even on another host, while
    // other schemes and raw spaces are refused.
    const Case cases[] = {
        {"/api/a?x=1", "https://work.example/api/a?x=1"},
        {"api/a?x=1", "https://work.example/api/a?x=1"},
        {"https://cdn.other.example/b.zip", "https://cdn.other.example/b.zip"},
        {"http://cdn.other.example:8080/b", "http://cdn.other.example:8080/b"},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"data:text/plain,hi", std::nullopt},
        {"/has space", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = service->resolveURL(QString::fromUtf8(c.text));
        // Both sides must agree on having a value before the text is compared: after this line a
        // set url means that expected is set too, so dereferencing it below is valid.
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            EXPECT_EQ(url->toString(), QString::fromUtf8(*c.expected));
        }
    }
    // A path of this form resolved above, so the refusal shows that the server address is read on
    // each call and not kept from an earlier one.
    env.serverURL = QStringLiteral("not a server");
    EXPECT_FALSE(service->resolveURL(QStringLiteral("/api/a")));
}

TEST_F(RequestTest, MakeRequestAttachesTheTokenOnlyForTheServersOrigin) {
    env.serverURL = QStringLiteral("https://work.example");
    env.token = QStringLiteral("t0k");
    struct Case {
        const char* url;
        bool withToken;
    };
    // An origin is scheme, host and port together. Port 443 is the https default and host names
    // ignore case, so the first three rows match. The http row differs in scheme and the 8443 row
    // in port. The host work.example.evil.test merely starts with the server's name, so comparing
    // by prefix would hand it the token.
    const Case cases[] = {
        {"https://work.example/api/x", true},       {"https://work.example:443/api/x", true},
        {"https://WORK.example/api/x", true},       {"http://work.example/api/x", false},
        {"https://work.example:8443/api/x", false}, {"https://work.example.evil.test/api/x", false},
        {"https://other.example/api/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto r = service->makeRequest(QUrl(QString::fromUtf8(c.url)));
        // A foreign origin still gets a request, just without the Authorization header. The client
        // version, the empty method and the 60 second timeout are the same in both cases.
        EXPECT_EQ(r.header("Authorization").has_value(), c.withToken);
        EXPECT_EQ(r.header("X-Tarvik-Client"), APIService::clientVersion().toUtf8());
        EXPECT_TRUE(r.method.isEmpty());
        EXPECT_EQ(r.timeout, 60s);
    }
}

TEST_F(RequestTest, MaskSecretQueryValues) {
    struct Case {
        const char* label;
        const char* masked;
    };
    // Only the value is replaced: names, order and the other parameters stay as they were. "abc"
    // and "1" both become three stars, so the length of a value does not show either. Names are
    // matched in several styles, such as access_token, X-Amz-Signature and apiKey.
    const Case cases[] = {
        {"/api/a", "/api/a"},
        {"/api/a?scene=s1&limit=5", "/api/a?scene=s1&limit=5"},
        {"/dl?access_token=abc&x=1", "/dl?access_token=***&x=1"},
        {"/dl?X-Amz-Credential=c&X-Amz-Signature=s", "/dl?X-Amz-Credential=***&X-Amz-Signature=***"},
        {"/cb?code=123&state=ok", "/cb?code=***&state=ok"},
        {"/k?apiKey=1&sig=2&password=3", "/k?apiKey=***&sig=***&password=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskSecretQueryValues(QString::fromUtf8(c.label)), QString::fromUtf8(c.masked)) << c.label;
}

TEST(URLSafetyTest, WebURLOnlyForHttpAndHttpsWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"https://w.example/api/jobs/j1", true},
        {"http://127.0.0.1:8080/health", true},
        {"HTTPS://W.example/x", true},
        {"ftp://w.example/x", false},
        {"file:///etc/hostname", false},
        {"https:///no-host", false},
        {"/api/logs", false}, // a path without a server
        {"not a server/api/logs", false},
        {"https://w.example/a b", false}, // read strictly: no repair of the text
        {"", false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(webURL(QString::fromUtf8(text)).has_value(), accepted) << text;
}

// Plain http carries a file only between a server and a bucket both on this machine (a development
// server): a remote server's answer cannot send a file in the clear, nor to a service here.
TEST(URLSafetyTest, UploadAddresses) {
    struct Case {
        const char* upload;
        const char* server;
        bool accepted;
    };
    const Case cases[] = {
        {"https://bucket.example.com/k?sig=1", "https://w.example", true},
        {"https://bucket.example.com/k", "http://127.0.0.1:8080", true},
        {"https://127.0.0.1:9000/k", "https://w.example", true}, // https is the bucket's own word
        {"http://bucket.example.com/k", "https://w.example", false},
        {"http://bucket.example.com/k", "http://127.0.0.1:8080", false},
        {"http://127.0.0.1:8080/storage/k", "http://127.0.0.1:8080", true},
        {"http://localhost:9000/k", "http://127.0.0.1:8080", true},
        {"http://[::1]:9000/k", "http://localhost:8080", true},
        {"http://127.0.0.2/k", "http://[::1]:8080", true},
        {"http://127.0.0.1:8080/v1/admin", "https://w.example", false}, // a remote server's answer
        {"http://localhost/k", "http://w.example", false},
        {"http://127.0.0.1/k", "", false},
        {"http://127.0.0.1/k", "not a server", false},
        {"http://w.example.localhost.evil/k", "http://localhost:8080", false},
        {"ftp://127.0.0.1/k", "http://127.0.0.1:8080", false},
        {"file:///etc/passwd", "http://127.0.0.1:8080", false},
        {"https:///no-host", "https://w.example", false},
        {"", "https://w.example", false},
    };
    // Strict parsing keeps QUrl from repairing a malformed upload address before isUploadURL sees
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(
            isUploadURL(QUrl(QString::fromUtf8(c.upload), QUrl::StrictMode), QString::fromUtf8(c.server)),
            c.accepted)
            << c.upload << " from " << c.server;
}

// --- ids in paths ------------------------------------------------------------------------------

TEST_F(RequestTest, AnIdReachesTheServerAsOneEncodedSegment) {
    // The pattern has exactly one segment for the id, so an id sent with a raw slash would not fit
    // it.
    server.route("GET", QStringLiteral("/api/scenes/:id/brand"),
                 [](const Request&) { return Response::json(200, {}); });
    // Each id but "..x" has characters that a URL must escape or would read as syntax: a raw "?"
    // would start a query and a raw "#" a fragment. The id "%2F" needs its own percent sign
    // encoded, as %252F, or the server would decode it to a slash. "..x" is an ordinary name and
    // must pass, unlike ".." below.
    const char* ids[] = {"a/b", "x?y=1", "h#t", "..x", "semi;colon", "sp ace", "%2F", "../../admin", "naïve"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        // Cleared in each round so that the count of 1 and requests[0] below belong to this id
        // alone.
        server.clearRequests();
        const auto segment = idPathSegment(QString::fromUtf8(id));
        ASSERT_TRUE(segment);
        // The segment is already encoded when it is joined into the path. Encoding it a second
        // time in makeSettingsRequest would make the server see percent escapes instead of the id.
        auto out = finish(service->sendSettingsRequestBody(service->makeSettingsRequest(
            "GET", QStringLiteral("/api/scenes/") + *segment + QStringLiteral("/brand"))));
        ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].routePattern, QStringLiteral("/api/scenes/:id/brand"));
        EXPECT_EQ(requests[0].param(QStringLiteral("id")), QString::fromUtf8(id));
        EXPECT_FALSE(requests[0].hasQuery);
    }
    // Dots need no escaping in a URL, and an encoded dot segment may still be resolved as "." or
    // "..", so encoding cannot make these ids usable. An empty id would leave two slashes in a
    // row. They are refused instead.
    for (const char* unsendable : {"", ".", ".."})
        EXPECT_FALSE(idPathSegment(QString::fromUtf8(unsendable))) << unsendable;
}

// --- downloads and the experience manifest -----------------------------------------------------

TEST_F(RequestTest, DownloadDataTakesOnly200) {
    // The length is given because the first byte is zero: read as a C string, the array would be
    // empty.
    server.respond("GET", QStringLiteral("/files/ok"),
                   Response::bytes(200, QByteArray("\x00\x01zip", 5), "application/zip"));
    server.respond("GET", QStringLiteral("/files/created"), Response::json(201, {}));
    server.respond("GET", QStringLiteral("/files/empty"), Response::empty(204));
    server.respond("GET", QStringLiteral("/files/missing"), Response::error(404, QStringLiteral("gone")));

    // The path has no leading slash here and still reaches the /files/ok route.
    auto ok = finish(service->downloadData(QStringLiteral("files/ok")));
    ASSERT_TRUE(ok->value);
    EXPECT_EQ(*ok->value, QByteArray("\x00\x01zip", 5));
    EXPECT_EQ(server.requests().front().bearerToken(), auth.validToken());

    // 201 and 204 are successes in HTTP but not for a download. They end in the same error kind as
    // 404, so a caller cannot tell them apart by kind.
    for (const char* path : {"/files/created", "/files/empty", "/files/missing"}) {
        SCOPED_TRACE(path);
        auto out = finish(service->downloadData(QString::fromUtf8(path)));
        const auto error = out->errorAs<APIError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), APIError::Kind::invalidResponse);
    }
    auto bad = finish(service->downloadData(QStringLiteral("javascript:alert(1)")));
    ASSERT_TRUE(bad->errorAs<APIError>());
    EXPECT_EQ(bad->errorAs<APIError>()->kind(), APIError::Kind::invalidURL);
    // One request for the good file and three from the loop make 4: the refused address sent
    // nothing, and no failed download was tried again.
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(RequestTest, ExperienceManifestIsFetchedByItsEncodedIdAndDecoded) {
    // The wildcard takes several segments, because a manifest id may itself contain a slash.
    server.route("GET", QStringLiteral("/api/asset-experiences/*rest"), [](const Request&) {
        return Response::json(200, {{"id", "tarvik/note"},
                                    {"version", "3"},
                                    {"entrypoint", "index.html"},
                                    {"bundle_url", "https://cdn.example/b.zip"},
                                    {"sha256", "ab12"},
                                    {"bytes", 1024},
                                    {"capabilities", {"read"}}});
    });
    // The slash in the id stays a separator and each segment is encoded by itself, so "note
    // v2;x?#" becomes note%20v2%3Bx%3F%23. This differs from idPathSegment, which turns a whole id
    // into one segment.
    auto out = finish(service->fetchExperienceManifest(QStringLiteral("tarvik/note v2;x?#")));
    ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
    EXPECT_EQ(out->value->bundleUrl, QStringLiteral("https://cdn.example/b.zip"));
    EXPECT_EQ(out->value->bytes, 1024);
    EXPECT_EQ(out->value->capabilities, (std::vector<QString>{QStringLiteral("read")}));
    // The answer has no content type, and decoding still succeeds: the field is optional.
    EXPECT_FALSE(out->value->contentType);
    // The raw path is compared because a decoded one would not show which characters were escaped.
    EXPECT_EQ(server.requests().front().rawPath,
              QByteArray("/api/asset-experiences/tarvik/note%20v2%3Bx%3F%23/manifest"));
}

TEST_F(RequestTest, ExperienceManifestFailures) {
    server.respond("GET", QStringLiteral("/api/asset-experiences/gone/manifest"),
                   Response::error(404, QStringLiteral("no")));
    // A 200 answer with only the id: the status passes, so the failure must come from decoding.
    server.respond("GET", QStringLiteral("/api/asset-experiences/half/manifest"),
                   Response::json(200, {{"id", "half"}}));

    auto missing = finish(service->fetchExperienceManifest(QStringLiteral("gone")));
    ASSERT_TRUE(missing->errorAs<APIError>());
    EXPECT_EQ(missing->errorAs<APIError>()->kind(), APIError::Kind::invalidResponse);

    auto half = finish(service->fetchExperienceManifest(QStringLiteral("half")));
    // The decoding error arrives with its own type and is not turned into an APIError, so a caller
    // has to handle both.
    const auto decoding = half->errorAs<model::DecodingError>();
    ASSERT_TRUE(decoding) << describeError(half->error).toStdString();
    EXPECT_EQ(decoding->kind(), model::DecodingError::Kind::keyNotFound);

    // The count so far is the baseline, since the two calls above have already sent requests.
    const int sent = server.requestCount();
    // One empty, "." or ".." segment is enough to refuse the whole id, even between good ones as
    // in "a/./b". The refusal arrives as the error of the outcome, not as an exception from the
    // call itself.
    for (const char* id : {"../../admin", "a/./b", "", "/"}) {
        auto out = finish(service->fetchExperienceManifest(QString::fromUtf8(id)));
        ASSERT_TRUE(out->errorAs<APIError>()) << id;
        EXPECT_EQ(out->errorAs<APIError>()->kind(), APIError::Kind::invalidURL) << id;
    }
    EXPECT_EQ(server.requestCount(), sent) << "nothing is sent for an id that cannot be a path";
}

// --- account-scoped sender ---------------------------------------------------------------------

TEST_F(RequestTest, SendWithCredentialsStatuses) {
    server.respond("GET", QStringLiteral("/api/me/arrivals"), Response::error(404, QStringLiteral("nope")));
    server.respond("DELETE", QStringLiteral("/api/devices/d1"), Response::empty(204));
    server.respond("GET", QStringLiteral("/api/orgs/summary"),
                   Response::error(401, QStringLiteral("Unauthorized")));
    // Address and token are passed as arguments, so this sender does not take them from env.
    const QString base = server.baseUrl().toString();

    auto notFound = finish(
        service->sendWithCredentials("GET", QStringLiteral("/api/me/arrivals"), base, QStringLiteral("t")));
    const auto error = notFound->errorAs<APIError>();
    ASSERT_TRUE(error);
    // The text is built from method, path and status. The server's own "nope" does not appear in
    // it.
    EXPECT_EQ(error->errorDescription(), QStringLiteral("Server error: GET /api/me/arrivals \u2192 404"));

    // 204 is a success here and gives an empty body, while downloadData treats the same status as
    // a failure.
    auto deleted = finish(
        service->sendWithCredentials("DELETE", QStringLiteral("/api/devices/d1"), base, QStringLiteral("t")));
    ASSERT_TRUE(deleted->value);
    EXPECT_TRUE(deleted->value->isEmpty());

    // The route was registered without the query, which plays no part in matching. A 401 is
    // reported as unauthorized at once: the token came from the caller, and the checks below
    // require that no refresh is attempted and nothing is logged.
    auto refused = finish(service->sendWithCredentials(
        "GET", QStringLiteral("/api/orgs/summary?includeArchived=true"), base, QStringLiteral("t")));
    ASSERT_TRUE(refused->errorAs<APIError>());
    EXPECT_EQ(refused->errorAs<APIError>()->kind(), APIError::Kind::unauthorized);
    EXPECT_EQ(auth.refreshCount(), 0);
    EXPECT_TRUE(logs->entries().empty());

    auto bad = finish(service->sendWithCredentials("GET", QStringLiteral("/api/x"), QStringLiteral("::"),
                                                   QStringLiteral("t")));
    ASSERT_TRUE(bad->errorAs<APIError>());
    EXPECT_EQ(bad->errorAs<APIError>()->kind(), APIError::Kind::invalidURL);
}

// --- error texts and status rules --------------------------------------------------------------

TEST(APIErrorTest, Descriptions) {
    EXPECT_EQ(APIError::networkError(QStringLiteral("offline")).errorDescription(),
              QStringLiteral("Network error: offline"));
    EXPECT_EQ(APIError::serverError(QStringLiteral("Failed to get share link")).errorDescription(),
              QStringLiteral("Server error: Failed to get share link"));
    EXPECT_EQ(APIError::invalidURL().errorDescription(), QStringLiteral("Invalid server URL"));
    EXPECT_EQ(APIError::invalidResponse().errorDescription(), QStringLiteral("Invalid response from server"));
    EXPECT_EQ(APIError::unauthorized().errorDescription(),
              QStringLiteral("Session expired. Please sign in again."));
    // what() carries the same text as errorDescription(), so code that catches std::exception
    // shows the same message.
    EXPECT_STREQ(APIError::invalidURL().what(), "Invalid server URL");

    // Without a body the sentence is made from the status. With an "error" text in the body that
    // text stands alone, with no "Server error:" prefix.
    EXPECT_EQ(Refusal::of(QByteArray(), 500).reason(), QStringLiteral("The server refused (status 500)."));
    EXPECT_EQ(Refusal::of(R"({"error":"Only owners"})", 403).errorDescription(),
              QStringLiteral("Only owners"));
    EXPECT_EQ(describeError(std::make_exception_ptr(Refusal(QStringLiteral("r")))), QStringLiteral("r"));
}

TEST(SuccessStatusTest, Rules) {
    struct Case {
        SuccessStatus rule;
        int status;
        bool success;
    };
    // The rows sit on the edges of each rule: anySuccess runs from 200 to 299, so 199 and 300
    // fail. The other rules name exact codes, which is why okOrNotModified takes 200 and 304 but
    // not 204.
    const Case cases[] = {
        {SuccessStatus::ok, 200, true},
        {SuccessStatus::ok, 201, false},
        {SuccessStatus::ok, 204, false},
        {SuccessStatus::created, 201, true},
        {SuccessStatus::created, 200, false},
        {SuccessStatus::anySuccess, 200, true},
        {SuccessStatus::anySuccess, 299, true},
        {SuccessStatus::anySuccess, 300, false},
        {SuccessStatus::anySuccess, 199, false},
        {SuccessStatus::okOrNotModified, 304, true},
        {SuccessStatus::okOrNotModified, 200, true},
        {SuccessStatus::okOrNotModified, 204, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSuccess(c.rule, c.status), c.success) << static_cast<int>(c.rule) << " " << c.status;
}

} // namespace
} // namespace tarvik::api::test
