// Public links, sending a cell, billing, usage, hand-off, search, and tool-call and credential
// request answers.
#include "EndpointTestSupport.h"

#include "api/endpoints/Sharing.h"
#include "api/endpoints/ToolCalls.h"

namespace tarvik::api::test {
namespace {

// One fixture serves the calls of both headers, Sharing.h and ToolCalls.h, and adds no state to
// EndpointTest.
class SharingTest : public EndpointTest {};

TEST_F(SharingTest, SceneShareCallsAndTheirTexts) {
    server.respond("GET", QStringLiteral("/api/scenes/:id/share"),
                   Response::json(json::parse(
                       R"({"token":"t","nonce":3,"url":"https://s/x","render_url":"https://r"})")));
    auto link = finish(fetchSceneShare(*service, QStringLiteral("s1")));
    ASSERT_TRUE(link->value) << failure(link).toStdString();
    EXPECT_EQ(link->value->nonce, 3);
    EXPECT_EQ(link->value->render_url, QStringLiteral("https://r"));
    // Each body breaks one rule. The first spells render_url in camel case, which isn't accepted
    // here; the second has a nonce of 3.5, which is refused instead of being cut to 3.
    for (const char* body : {R"({"token":"t","nonce":3,"url":"u","renderUrl":"r"})",
                             R"({"token":"t","nonce":3.5,"url":"u","render_url":"r"})"}) {
        server.respond("GET", QStringLiteral("/api/scenes/:id/share"),
                       Response::bytes(200, body, "application/json"));
        EXPECT_TRUE(isDecodingError(finish(fetchSceneShare(*service, QStringLiteral("s1"))))) << body;
    }

    server.respond("POST", QStringLiteral("/api/scenes/:id/share/publish"),
                   Response::json(json::parse(R"({"moved":4,"scope":"scene"})")));
    server.clearRequests();
    // A dry run and a real one differ in the query alone: true adds dry=1, and false leaves the
    // parameter out instead of sending dry=0. Both read the same reply, so the moved count is
    // available either way.
    for (const bool dry : {true, false}) {
        auto published = finish(publishScene(*service, QStringLiteral("s1"), dry));
        ASSERT_TRUE(published->value) << failure(published).toStdString();
        EXPECT_EQ(published->value->moved, 4);
        EXPECT_EQ(published->value->scope, QStringLiteral("scene"));
        EXPECT_EQ(lastRequest().target, dry ? QByteArray("/api/scenes/s1/share/publish?dry=1")
                                            : QByteArray("/api/scenes/s1/share/publish"));
    }

    // Zero moved items is a success and has to stay distinct from a reply without the count, which
    // is the decoding error checked next.
    server.respond("POST", QStringLiteral("/api/scenes/:id/share/unpublish"),
                   Response::json(json::object{{"moved", 0}}));
    auto unpublished = finish(unpublishScene(*service, QStringLiteral("s1")));
    // Comparing the optional with 0 covers both questions, since an empty optional never equals a
    // number.
    EXPECT_EQ(unpublished->value, 0);
    server.respond("POST", QStringLiteral("/api/scenes/:id/share/unpublish"), Response::json(json::object{}));
    EXPECT_TRUE(isDecodingError(finish(unpublishScene(*service, QStringLiteral("s1")))));

    // Revoking goes by the status and ignores the body: text that isn't JSON passes with 200,
    // while 204 fails although it is also a 2xx status.
    server.respond("POST", QStringLiteral("/api/scenes/:id/share/revoke"), Response::text(200, "whatever"));
    EXPECT_TRUE(finish(revokeSceneShare(*service, QStringLiteral("s1")))->value);
    server.respond("POST", QStringLiteral("/api/scenes/:id/share/revoke"), Response::empty(204));
    EXPECT_EQ(failure(finish(revokeSceneShare(*service, QStringLiteral("s1")))),
              QStringLiteral("Server error: Failed to revoke share link"));
}

TEST_F(SharingTest, DirectCallsDoNotRenewOn401) {
    // The reply contains the text "expired", yet the caller gets the fixed sentence of this call.
    // The 401 is reported straight away, with no token refresh and no log entry.
    server.route("GET", QStringLiteral("/api/jobs/:id/share"),
                 [](const Request&) { return Response::error(401, QStringLiteral("expired")); });
    auto outcome = finish(fetchJobShareLink(*service, QStringLiteral("j1")));
    EXPECT_EQ(failure(outcome), QStringLiteral("Server error: Failed to get job share link"));
    EXPECT_EQ(auth.refreshCount(), 0);
    EXPECT_TRUE(logs->entries().empty());
}

TEST_F(SharingTest, SendView) {
    server.respond(
        "POST", QStringLiteral("/api/views/:id/send"),
        Response::json(json::parse(R"({"job_id":"j1","continued":false,"members":["m1"],"emails":[],
                       "share_url":"https://s"})")));
    // The note is handled by two rules: an empty one is left out of the body even though the
    // optional is set, and any other is sent as typed, so " hi " keeps its spaces. Wrapping both
    // notes in std::optional gives the two pairs one type, which the initializer list requires.
    for (const auto& [note, expected] :
         {std::pair{std::optional<QString>(QString()), R"({"to":["a@example.com","m1"],"scene_id":"s1"})"},
          std::pair{std::optional<QString>(QStringLiteral(" hi ")),
                    R"({"to":["a@example.com","m1"],"scene_id":"s1","note":" hi "})"}}) {
        auto sent = finish(sendView(*service, QStringLiteral("v1"),
                                    {QStringLiteral("a@example.com"), QStringLiteral("m1")}, note,
                                    QStringLiteral("s1")));
        ASSERT_TRUE(sent->value) << failure(sent).toStdString();
        EXPECT_EQ(sent->value->jobId, QStringLiteral("j1"));
        EXPECT_EQ(sent->value->shareUrl, QStringLiteral("https://s"));
        EXPECT_EQ(bodyOf(lastRequest()), json::parse(expected));
    }
    server.respond("POST", QStringLiteral("/api/views/:id/send"),
                   Response::error(403, QStringLiteral("Not yours")));
    // An empty recipient list isn't stopped on the client: the request goes out, and the server's
    // "Not yours" comes back behind the "Server error: " prefix.
    EXPECT_EQ(
        failure(finish(sendView(*service, QStringLiteral("v1"), {}, std::nullopt, QStringLiteral("s1")))),
        QStringLiteral("Server error: Not yours"));
    // An HTML page offers no usable text, so the call falls back to its own sentence and the 500
    // isn't mentioned.
    server.respond("POST", QStringLiteral("/api/views/:id/send"), Response::html(500, "<html/>"));
    EXPECT_EQ(
        failure(finish(sendView(*service, QStringLiteral("v1"), {}, std::nullopt, QStringLiteral("s1")))),
        QStringLiteral("Server error: Couldn't send it."));
}

TEST_F(SharingTest, BillingUsageAndHandoff) {
    server.respond(
        "GET", QStringLiteral("/api/billing"),
        Response::json(json::parse(R"({"plan":"Team","account":{"id":"a","name":"Acme","is_admin":true}})")));
    // The id holds a space and an ampersand to test the query encoding. Sent raw, "s 1&x" would
    // end at the & and x would become a separate parameter; encoded, it stays one value,
    // s%201%26x.
    auto billing = finish(fetchBilling(*service, QStringLiteral("s 1&x")));
    ASSERT_TRUE(billing->value) << failure(billing).toStdString();
    EXPECT_TRUE(billing->value->account.isAdmin);
    EXPECT_EQ(lastRequest().target, QByteArray("/api/billing?scene_id=s%201%26x"));
    // The plan alone isn't enough: a reply without "account" is a decoding error, not a billing
    // record with blank fields.
    server.respond("GET", QStringLiteral("/api/billing"), Response::json(json::parse(R"({"plan":"Team"})")));
    EXPECT_TRUE(isDecodingError(finish(fetchBilling(*service, QStringLiteral("s1")))));

    server.respond("GET", QStringLiteral("/api/usage"), Response::empty(404));
    EXPECT_EQ(apiErrorKind(finish(fetchUsage(*service, model::UsageScope::scene, QStringLiteral("s1"),
                                             model::UsagePeriod::week, UsageBreakdown::provider))),
              APIError::Kind::invalidResponse);
    // The query can be checked on the failed call because it's built before any reply arrives. It
    // shows how the scope, period and breakdown values are spelled on the wire.
    EXPECT_EQ(lastRequest().target,
              QByteArray("/api/usage?scope=scene&id=s1&period=week&breakdown=provider"));

    // period_start has whole seconds and period_end a fraction, and both forms have to decode. The
    // reply has no breakdown section either, and that isn't an error.
    server.respond("GET", QStringLiteral("/api/usage"),
                   Response::json(json::parse(R"({"scope":"scene","id":"s1","period":"week",
                       "period_start":"2025-01-06T00:00:00Z","period_end":"2025-01-13T00:00:00.500Z",
                       "totals":{"input_tokens":1,"output_tokens":2,"total_tokens":3,"estimated_cost":0.5,
                                 "request_count":1}})")));
    auto usage = finish(fetchUsage(*service, model::UsageScope::scene, QStringLiteral("s1"),
                                   model::UsagePeriod::week, UsageBreakdown::none));
    ASSERT_TRUE(usage->value) << failure(usage).toStdString();
    EXPECT_EQ(usage->value->totals.totalTokens, 3);
    EXPECT_EQ(usage->value->periodStart, *model::parseISO8601Flexible(u"2025-01-06T00:00:00Z"));
    lastRequest();

    server.respond("POST", QStringLiteral("/auth/handoff"), Response::json(json::object{{"token", "h1"}}));
    EXPECT_EQ(finish(mintBrowserHandoff(*service))->value, QStringLiteral("h1"));
    // The token is the same as before, but the status is 201. Minting accepts 200 and drops the
    // token otherwise, so the caller gets the failure text.
    server.respond("POST", QStringLiteral("/auth/handoff"),
                   Response::json(201, json::object{{"token", "h1"}}));
    EXPECT_EQ(failure(finish(mintBrowserHandoff(*service))),
              QStringLiteral("Server error: Failed to mint browser handoff"));
}

TEST_F(SharingTest, SearchTrimsAndSendsOnlyTheBearerToken) {
    // Clearing first makes the count below start from zero. A count that is still zero proves that
    // a query of nothing but white space is answered with an empty list and no request.
    server.clearRequests();
    auto blank = finish(searchWorkspace(*service, QStringLiteral(" \n\t "), std::nullopt));
    ASSERT_TRUE(blank->value);
    EXPECT_TRUE(blank->value->empty());
    EXPECT_EQ(server.requestCount(), 0);

    server.respond("GET", QStringLiteral("/api/search"), Response::json(json::array{}));
    // Trimming comes before encoding: "  a+b " becomes "a+b" and then a%2Bb. The plus has to be
    // escaped, since a bare + in a query is commonly read as a space.
    auto found = finish(searchWorkspace(*service, QStringLiteral("  a+b "), QStringLiteral("w1")));
    ASSERT_TRUE(found->value) << failure(found).toStdString();
    const Request sent = lastRequest();
    EXPECT_EQ(sent.target, QByteArray("/api/search?q=a%2Bb&world=w1"));
    EXPECT_TRUE(sent.hasHeader("Authorization"));
    EXPECT_FALSE(sent.hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(sent.hasHeader("X-Tarvik-Timezone"));
}

TEST_F(SharingTest, ViewShareLink) {
    // linkShared has three states: true, false, and empty when the server doesn't say.
    struct Case {
        const char* body;
        std::optional<bool> linkShared;
    };
    // Both spellings of the key are accepted here. The last row must stay nullopt, because turning
    // it into false would claim that the link isn't shared when the reply says nothing about it.
    const Case cases[] = {
        {R"({"url":"https://v","link_shared":true})", true},
        {R"({"url":"https://v","linkShared":false})", false},
        {R"({"url":"https://v"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.respond("POST", QStringLiteral("/api/views/:id/share/revoke"),
                       Response::bytes(200, c.body, "application/json"));
        // One function serves several actions. The suffix and the HTTP method choose the action,
        // here POST on /revoke, while an empty suffix with GET reads the link; the last argument
        // is the text to show if that action is refused.
        auto link =
            finish(fetchViewShareLink(*service, QStringLiteral("v1"), QStringLiteral("/revoke"),
                                      QByteArrayLiteral("POST"), QStringLiteral("Failed to reset link")));
        ASSERT_TRUE(link->value) << failure(link).toStdString();
        EXPECT_EQ(link->value->linkShared, c.linkShared);
    }
    // A 200 without a link is a failure, not an empty link.
    server.respond("GET", QStringLiteral("/api/views/:id/share"), Response::empty(200));
    EXPECT_TRUE(isDecodingError(
        finish(fetchViewShareLink(*service, QStringLiteral("v1"), QString(), QByteArrayLiteral("GET"),
                                  QStringLiteral("Failed to share link")))));
    // The server's "x" is ignored in favour of the text passed in by the caller, and the 401
    // doesn't start a token refresh.
    server.respond("POST", QStringLiteral("/api/views/:id/share/unshare"),
                   Response::error(401, QStringLiteral("x")));
    EXPECT_EQ(failure(finish(fetchViewShareLink(*service, QStringLiteral("v1"), QStringLiteral("/unshare"),
                                                QByteArrayLiteral("POST"),
                                                QStringLiteral("Failed to unshare link")))),
              QStringLiteral("Server error: Failed to unshare link"));
    EXPECT_EQ(auth.refreshCount(), 0);
}

// --- tool-call results and credential requests ----------------------------------------------------

TEST_F(SharingTest, ToolCallResult) {
    server.respond("POST", QStringLiteral("/api/jobs/:job/calls/:call/result"), Response::empty(200));
    // Just the output is filled in. The other fields stay unset and must not appear in the body,
    // as the exact comparison below shows.
    ToolCallResult result;
    result.output = model::AnyCodableMap{{QStringLiteral("n"), model::AnyCodable(qint64(1))}};
    auto ok = finish(
        submitToolCallResult(*service, QStringLiteral("job_1234567890"), QStringLiteral("c1"), result));
    ASSERT_TRUE(ok->value) << failure(ok).toStdString();
    const Request sent = lastRequest();
    EXPECT_EQ(sent.target, QByteArray("/api/jobs/job_1234567890/calls/c1/result"));
    EXPECT_EQ(bodyOf(sent), json::parse(R"({"output":{"n":1}})"));
    // The log line shortens the job id to its first eight characters, job_1234 for job_1234567890,
    // whereas the request path above carries it in full.
    EXPECT_FALSE(logs->matching(QStringLiteral("Call result submitted: job=job_1234 call=c1")).empty());

    // The fields are given by position: output, error, error type, help link, duration in
    // milliseconds. Reordering the struct would change what this line sends. With the output
    // unset, the body has no "output" key at all.
    ToolCallResult failed{std::nullopt, QStringLiteral("boom"), QStringLiteral("io"),
                          QStringLiteral("https://h"), 12};
    finish(submitToolCallResult(*service, QStringLiteral("j"), QStringLiteral("c"), failed));
    EXPECT_EQ(bodyOf(lastRequest()),
              json::parse(R"({"error":"boom","error_type":"io","help_url":"https://h","duration_ms":12})"));

    // Submitting accepts 200 but not 201 or 204, and an empty reply leaves "HTTP" plus the status
    // as the text. The empty result {} is still sent rather than rejected beforehand.
    for (const int status : {201, 204, 401}) {
        server.respond("POST", QStringLiteral("/api/jobs/:job/calls/:call/result"), Response::empty(status));
        EXPECT_EQ(
            failure(finish(submitToolCallResult(*service, QStringLiteral("j"), QStringLiteral("c"), {}))),
            QStringLiteral("Server error: HTTP %1").arg(status));
    }
    // When the server does give a text, it takes the place of the status.
    server.respond("POST", QStringLiteral("/api/jobs/:job/calls/:call/result"),
                   Response::error(409, QStringLiteral("Done")));
    EXPECT_EQ(failure(finish(submitToolCallResult(*service, QStringLiteral("j"), QStringLiteral("c"), {}))),
              QStringLiteral("Server error: Done"));
    // The loop above included a 401, so this also proves that submitting a result doesn't renew
    // the token.
    EXPECT_EQ(auth.refreshCount(), 0);
}

TEST_F(SharingTest, CredentialRequests) {
    // The wildcard covers whatever follows the prefix, and the method separates the two uses: GET
    // loads a request, POST submits its answers.
    const QString route = QStringLiteral("/api/credential-requests/*rest");
    // The field carries both "default" and "defaultValue" with different contents to show which
    // one is read: the result is "x", from "default". The reply names no scene, which is allowed
    // and leaves that member empty.
    server.respond("GET", route,
                   Response::json(json::parse(R"({"status":"pending","forms":[{"kind":"k","title":"T",
        "fields":[{"key":"pw","label":"Password","hidden":true,"required":true,"default":"x","defaultValue":"y"}]}]})")));
    auto loaded = finish(fetchCredentialRequest(*service, QStringLiteral("abc def")));
    ASSERT_TRUE(loaded->value) << failure(loaded).toStdString();
    EXPECT_FALSE(loaded->value->scene);
    // at() throws if a form or field is missing, where operator[] would read past the end.
    EXPECT_EQ(loaded->value->forms.at(0).fields.at(0).defaultValue, QStringLiteral("x"));
    EXPECT_EQ(lastRequest().target, QByteArray("/api/credential-requests/abc%20def"));

    server.respond("GET", route, Response::error(404, QStringLiteral("Gone")));
    EXPECT_EQ(failure(finish(fetchCredentialRequest(*service, QStringLiteral("r1")))),
              QStringLiteral("Server error: Gone"));
    server.respond("GET", route, Response::empty(404));
    EXPECT_EQ(failure(finish(fetchCredentialRequest(*service, QStringLiteral("r1")))),
              QStringLiteral("Server error: Could not load this request (status 404)"));
    // A status on its own doesn't decode. The reply has to bring more than that, even when it says
    // the request is already filled.
    server.respond("GET", route, Response::json(json::object{{"status", "filled"}}));
    EXPECT_TRUE(isDecodingError(finish(fetchCredentialRequest(*service, QStringLiteral("r1")))));

    server.respond("POST", route, Response::empty(200));
    server.clearRequests();
    // The nullopt between the two audiences is sent as null and not skipped, so "b" stays in third
    // place. The lists may differ in length, here one set of values and three audiences.
    auto saved = finish(submitCredentialRequest(*service, QStringLiteral("r1"),
                                                {{{QStringLiteral("pw"), QStringLiteral("s3")}}},
                                                {QStringLiteral("a"), std::nullopt, QStringLiteral("b")}));
    ASSERT_TRUE(saved->value) << failure(saved).toStdString();
    EXPECT_EQ(bodyOf(lastRequest()), json::parse(R"({"values":[{"pw":"s3"}],"audiences":["a",null,"b"]})"));
    // Empty lists are sent too. Saving has a fallback text of its own, different from the one for
    // loading, so the user can tell which step failed.
    server.respond("POST", route, Response::empty(500));
    EXPECT_EQ(failure(finish(submitCredentialRequest(*service, QStringLiteral("r1"), {}, {}))),
              QStringLiteral("Server error: Could not save (status 500)"));
}

} // namespace
} // namespace tarvik::api::test
