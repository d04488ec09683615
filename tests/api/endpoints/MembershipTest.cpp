// The people of a scene, the content report and the permission check.
#include "EndpointTestSupport.h"

#include "api/endpoints/Membership.h"

namespace tarvik::api::test {
namespace {

// The keys mix snake case and camel case, scene_id beside userId, and the decoder has to accept
// exactly this mix. Neither joinedAt nor email is present, so a test that needs a variation erases
// or adds keys on the object it gets back.
json::object member(const char* id, const char* role) {
    return {{"id", id},
            {"scene_id", "s1"},
            {"userId", "u1"},
            {"role", role},
            {"invitedAt", "2024-05-01T12:00:00.000Z"},
            {"name", "Ana"},
            {"avatar_url", "https://a.example/p.png"}};
}

// Holds no state of its own: server, service, auth and logs come from EndpointTest, and googletest
// builds a new fixture object for each test.
class MembershipTest : public EndpointTest {};

TEST_F(MembershipTest, MemberListsConvertEveryMember) {
    // This record departs from a regular one in three ways at once: a role the client doesn't
    // know, no userId, and a joinedAt that can't be parsed. The checks below show that each is
    // tolerated and neither drops the member nor fails the list.
    json::object pending = member("m2", "guest");
    pending.erase("userId");
    pending["joinedAt"] = "yesterday";
    server.respond("GET", QStringLiteral("/api/scenes/:id/members"),
                   Response::json(json::array{member("m1", "admin"), pending}));
    auto outcome = finish(fetchMembers(*service, QStringLiteral("s1")));
    ASSERT_TRUE(outcome->value) << failure(outcome).toStdString();
    // Has to be an ASSERT, because the lines below index elements 0 and 1.
    ASSERT_EQ(outcome->value->size(), 2u);
    const auto& first = (*outcome->value)[0];
    EXPECT_EQ(first.role, model::MemberRole::admin);
    EXPECT_EQ(first.sceneId, QStringLiteral("s1"));
    EXPECT_EQ(first.avatarUrl, QStringLiteral("https://a.example/p.png"));
    const auto& second = (*outcome->value)[1];
    EXPECT_EQ(second.role, model::MemberRole::member) << "an unknown role reads as member";
    EXPECT_TRUE(second.userId.isEmpty());
    EXPECT_TRUE(second.joinedAt) << "an unreadable join time becomes now, not absent";
    EXPECT_EQ(lastRequest().target, QByteArray("/api/scenes/s1/members"));

    // invitedAt is stricter than joinedAt: without it the record can't be converted. One such
    // record fails the whole list, so the valid m1 beside it isn't returned either.
    json::object broken = member("m3", "viewer");
    broken.erase("invitedAt");
    // Answering the same method and route again replaces the earlier answer, which is how one test
    // steps through several server replies.
    server.respond("GET", QStringLiteral("/api/scenes/:id/members"),
                   Response::json(json::array{member("m1", "admin"), broken}));
    EXPECT_TRUE(isDecodingError(finish(fetchMembers(*service, QStringLiteral("s1")))));
}

// A JSON error body supplies the text that the caller sees, unchanged. An HTML page, such as one
// from a proxy, yields no such text, so the message is built from the status instead and the
// markup never reaches the user.
TEST_F(MembershipTest, RefusalsCarryTheServerTextOrTheStatus) {
    server.respond("GET", QStringLiteral("/api/scenes/:id/members"),
                   Response::error(403, QStringLiteral("No")));
    EXPECT_EQ(failure(finish(fetchMembers(*service, QStringLiteral("s1")))), QStringLiteral("No"));
    server.respond("GET", QStringLiteral("/api/scenes/:id/members"), Response::html(502, "<html/>"));
    EXPECT_EQ(failure(finish(fetchMembers(*service, QStringLiteral("s1")))),
              QStringLiteral("The server refused (status 502)."));
}

// The list may arrive wrapped in an object under "people" or as a bare array, and both give the
// same kind of result.
TEST_F(MembershipTest, AudienceReadsEitherForm) {
    const QString route = QStringLiteral("/api/scenes/:id/members");
    server.respond("GET", route,
                   Response::json(json::object{{"people", json::array{member("m1", "owner")}}}));
    auto wrapped = finish(fetchAudienceMembers(*service, QStringLiteral("s1")));
    ASSERT_TRUE(wrapped->value) << failure(wrapped).toStdString();
    EXPECT_EQ(wrapped->value->size(), 1u);
    // The audience call asks for inherited members as well. The query plays no part in route
    // matching, so this request is answered by the plain members route.
    EXPECT_EQ(lastRequest().target, QByteArray("/api/scenes/s1/members?audience=1&inherited=1"));

    server.respond("GET", route, Response::json(json::array{member("m1", "owner"), member("m2", "viewer")}));
    auto bare = finish(fetchAudienceMembers(*service, QStringLiteral("s1")));
    ASSERT_TRUE(bare->value) << failure(bare).toStdString();
    EXPECT_EQ(bare->value->size(), 2u);

    // Tolerance ends at those two forms. A list under another key is refused even when it's empty,
    // and a null "people" is an error rather than an empty audience, so a caller can't mistake a
    // bad reply for a scene without people.
    for (const char* body : {R"({"members":[]})", R"({"people":null})"}) {
        server.respond("GET", route, Response::bytes(200, body, "application/json"));
        EXPECT_TRUE(isDecodingError(finish(fetchAudienceMembers(*service, QStringLiteral("s1"))))) << body;
    }
}

TEST_F(MembershipTest, InheritedMembersAreSentWithoutRenewal) {
    // The handler answers 401 to every request. A refresh count of zero therefore means that no
    // renewal was attempted, and the call ends as invalidResponse without writing a log entry.
    server.route("GET", QStringLiteral("/api/scenes/:id/members"),
                 [](const Request&) { return Response::error(401, QStringLiteral("expired")); });
    auto outcome = finish(fetchInheritedMembers(*service, QStringLiteral("s1")));
    EXPECT_EQ(apiErrorKind(outcome), APIError::Kind::invalidResponse);
    EXPECT_EQ(auth.refreshCount(), 0);
    EXPECT_TRUE(logs->entries().empty());
    EXPECT_EQ(lastRequest().target, QByteArray("/api/scenes/s1/members?inherited=1"));
}

TEST_F(MembershipTest, AddSendsOnlyWhatTheMemberHas) {
    server.respond("POST", QStringLiteral("/api/scenes/:id/members"),
                   Response::json(201, member("m9", "viewer")));
    model::SceneMember invitee;
    // The id and sceneId set here are local values that must stay out of the request: the path
    // takes the scene from the argument, s1 and not "other", and the id that comes back is the
    // server's m9.
    invitee.id = QStringLiteral("local");
    invitee.sceneId = QStringLiteral("other");
    invitee.name = QStringLiteral("Ana");
    invitee.role = model::MemberRole::viewer;
    auto added = finish(addMember(*service, QStringLiteral("s1"), invitee));
    ASSERT_TRUE(added->value) << failure(added).toStdString();
    EXPECT_EQ(added->value->id, QStringLiteral("m9"));
    Request sent = lastRequest();
    EXPECT_EQ(sent.target, QByteArray("/api/scenes/s1/members"));
    // Parsed values are compared, so spacing is irrelevant, but an extra key would fail. Fields
    // that aren't set, here userId, email and joinedAt, are left out rather than sent as null or
    // empty strings.
    EXPECT_EQ(bodyOf(sent), json::parse(R"({"name":"Ana","role":"viewer"})"));

    invitee.userId = QStringLiteral("u1");
    invitee.email = QStringLiteral("ana@example.com");
    // The 750 milliseconds show how the time is written: the body below carries 12:00:00Z, so the
    // fraction is cut off, not rounded up to the next second.
    invitee.joinedAt = *model::parseISO8601Flexible(u"2024-05-01T12:00:00.750Z");
    finish(addMember(*service, QStringLiteral("s1"), invitee));
    EXPECT_EQ(bodyOf(lastRequest()),
              json::parse(R"({"userId":"u1","name":"Ana","email":"ana@example.com","role":"viewer",
                             "joinedAt":"2024-05-01T12:00:00Z"})"));

    // The body is as valid as before and only the status differs. Adding accepts 201 and treats
    // 200 as a refusal.
    server.respond("POST", QStringLiteral("/api/scenes/:id/members"),
                   Response::json(200, member("m9", "viewer")));
    EXPECT_EQ(failure(finish(addMember(*service, QStringLiteral("s1"), invitee))),
              QStringLiteral("The server refused (status 200)."));
}

TEST_F(MembershipTest, MemberChangesAndTheirSuccessStatuses) {
    // The calls are stored as std::function because each lambda below has a type of its own, while
    // the table needs a single one.
    struct Case {
        const char* name;
        QByteArray method;
        QString route;
        int status;
        bool succeeds;
        std::function<QCoro::Task<void>()> call;
    };
    APIService& api = *service;
    // The space in "m 1" makes the path check at the end of the loop meaningful: the id has to be
    // sent as m%201.
    const auto remove = [&] { return removeMember(api, QStringLiteral("s1"), QStringLiteral("m 1")); };
    const auto block = [&] { return blockMember(api, QStringLiteral("s1"), QStringLiteral("m 1")); };
    const auto resend = [&] { return resendInvite(api, QStringLiteral("s1"), QStringLiteral("m 1")); };
    // Success depends on the call, not on the 2xx range: remove and block take 204, whereas resend
    // takes 200 and refuses 204.
    const std::vector<Case> cases = {
        {"remove 204", "DELETE", QStringLiteral("/api/scenes/:id/members/:m"), 204, true, remove},
        {"remove 404", "DELETE", QStringLiteral("/api/scenes/:id/members/:m"), 404, false, remove},
        {"block 204", "POST", QStringLiteral("/api/scenes/:id/members/:m/block"), 204, true, block},
        {"resend 200", "POST", QStringLiteral("/api/scenes/:id/members/:m/resend"), 200, true, resend},
        {"resend 204", "POST", QStringLiteral("/api/scenes/:id/members/:m/resend"), 204, false, resend},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty body leaves no server text, so a failing case must show the status, for
        // example "(status 404)." for the second row.
        server.respond(c.method, c.route, Response::empty(c.status));
        auto outcome = finish(c.call());
        if (c.succeeds) {
            EXPECT_TRUE(outcome->value) << failure(outcome).toStdString();
        } else {
            ASSERT_TRUE(outcome->errorAs<Refusal>());
            EXPECT_EQ(failure(outcome), QStringLiteral("The server refused (status %1).").arg(c.status));
        }
        const Request sent = lastRequest();
        // rawPath still has its percent encoding. A prefix is compared because the three calls end
        // differently: with nothing, /block or /resend.
        EXPECT_TRUE(sent.rawPath.startsWith("/api/scenes/s1/members/m%201"));
    }
}

TEST_F(MembershipTest, RoleChange) {
    const QString route = QStringLiteral("/api/scenes/:id/members/:m");
    server.respond("PUT", route, Response::json(member("m1", "admin")));
    auto changed = finish(
        updateMemberRole(*service, QStringLiteral("s1"), QStringLiteral("m1"), model::MemberRole::admin));
    // Two optionals are nested here. The outer one tells whether the call succeeded, the inner one
    // whether the reply contained the changed member, so both are tested before the double
    // dereference.
    ASSERT_TRUE(changed->value && *changed->value) << failure(changed).toStdString();
    EXPECT_EQ((*changed->value)->role, model::MemberRole::admin);
    EXPECT_EQ(bodyOf(lastRequest()), json::parse(R"({"role":"admin"})"));

    server.respond("PUT", route, Response::empty(200));
    auto bare = finish(
        updateMemberRole(*service, QStringLiteral("s1"), QStringLiteral("m1"), model::MemberRole::viewer));
    ASSERT_TRUE(bare->value) << "the server made the change: success without the record";
    EXPECT_FALSE(*bare->value);

    // The text is the server's own, which shows that a change to owner is sent and not turned down
    // beforehand.
    server.respond("PUT", route, Response::error(400, QStringLiteral("Bad role")));
    EXPECT_EQ(failure(finish(updateMemberRole(*service, QStringLiteral("s1"), QStringLiteral("m1"),
                                              model::MemberRole::owner))),
              QStringLiteral("Bad role"));
}

TEST_F(MembershipTest, ReportBody) {
    server.respond("POST", QStringLiteral("/api/issues"), Response::empty(201));
    // jobId is optional because absent and empty differ: nullopt leaves out "target" altogether,
    // while an empty string still sends a target with an empty job_id.
    struct Case {
        std::optional<QString> jobId;
        QString note;
        const char* body;
    };
    // The note is trimmed first. "  too loud \n" becomes ": too loud" after the reason, and " \n "
    // trims to nothing, so the problem text ends at the closing bracket with no stray colon.
    const Case cases[] = {
        {std::nullopt, QStringLiteral(" \n "),
         R"x({"problem":"Content report (Spam)","scene_id":"s1","scope":"platform"})x"},
        {QStringLiteral("j1"), QStringLiteral("  too loud \n"),
         R"x({"problem":"Content report (Spam): too loud","scene_id":"s1","scope":"platform",
             "target":{"job_id":"j1"}})x"},
        {QString(), QString(),
         R"x({"problem":"Content report (Spam)","scene_id":"s1","scope":"platform","target":{"job_id":""}})x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto outcome =
            finish(reportContent(*service, QStringLiteral("s1"), c.jobId, QStringLiteral("Spam"), c.note));
        EXPECT_TRUE(outcome->value) << failure(outcome).toStdString();
        EXPECT_EQ(bodyOf(lastRequest()), json::parse(c.body));
    }
}

TEST_F(MembershipTest, Permissions) {
    server.respond(
        "GET", QStringLiteral("/auth/permissions"),
        Response::json(json::parse(R"({"permissions":[{"id":"repo","name":"Repos","description":"d",
                       "required":true,"granted":false}],"all_required_granted":false,"reauthUrl":"https://x"})")));
    auto outcome = finish(fetchPermissions(*service));
    ASSERT_TRUE(outcome->value) << failure(outcome).toStdString();
    EXPECT_FALSE(outcome->value->allRequiredGranted);
    ASSERT_EQ(outcome->value->permissions.size(), 1u);
    EXPECT_TRUE(outcome->value->permissions[0].required);

    // With the flag spelled in camel case and no reauthUrl the body doesn't decode. A bad body and
    // a bad status stay distinct: this one is a decoding error, the 500 below is invalidResponse.
    server.respond("GET", QStringLiteral("/auth/permissions"),
                   Response::json(json::parse(R"({"permissions":[],"allRequiredGranted":true})")));
    EXPECT_TRUE(isDecodingError(finish(fetchPermissions(*service))));
    server.respond("GET", QStringLiteral("/auth/permissions"), Response::empty(500));
    EXPECT_EQ(apiErrorKind(finish(fetchPermissions(*service))), APIError::Kind::invalidResponse);
}

} // namespace
} // namespace tarvik::api::test
