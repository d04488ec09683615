// The brand of a world or scene, its invite links and join requests.
#include "EndpointTestSupport.h"

#include "api/endpoints/BrandKit.h"
#include "api/endpoints/InviteLinks.h"
#include "support/Multipart.h"

namespace tarvik::api::test {
namespace {

// Tests brands first as plain values, then the calls that read, check, save and draft them, and
// last those for invite links and join requests. The value tests decode a brand from JSON text
// with this helper and need no server. The call tests set the fake server's answer for a route,
// await the call, and then compare the decoded result and the request that was sent. A route keeps
// its answer until it is set again, while lastRequest empties the record of requests, so a request
// that several checks need is kept in a variable.
Brand brandOf(const char* text) {
    return model::plainJSONDecoder().decode<Brand>(std::string_view(text));
}

// This is one member without outer braces, not a whole JSON text, so that it can be joined into an
// answer: after the brand when reading, on its own when saving.
const char* kOptions =
    R"("options":{"bases":[{"id":"paper","says":"calm"}],"display":["Inter"],"text":["Inter"],
    "radius":[{"id":8,"name":"Soft"}]})";

TEST(BrandTest, FieldOperations) {
    Brand b = brandOf(R"({"accent":"#f00","radius":12.9,"logo":{"light":"l.png","dark":"d.png","size":3}})");
    EXPECT_EQ(b.brandString(QStringLiteral("accent")), QStringLiteral("#f00"));
    // brandString gives a value for text only, so a number and a missing key both read as nothing.
    EXPECT_FALSE(b.brandString(QStringLiteral("radius")));
    EXPECT_FALSE(b.brandString(QStringLiteral("missing")));
    // The radius is cut toward zero, not rounded: 12.9 gives 12 here, and -3.7 gives -3 in the
    // loop below.
    EXPECT_EQ(b.brandRadius(), 12);
    // The size slot holds the number 3, not text, so it is left out of the logo fields.
    EXPECT_EQ(b.logoFields(),
              (std::map<QString, QString>{{QStringLiteral("dark"), QStringLiteral("d.png")},
                                          {QStringLiteral("light"), QStringLiteral("l.png")}}));

    b.setBrandField(QStringLiteral("accent"), boost::json::value(""));
    EXPECT_FALSE(b.fields.contains(QStringLiteral("accent"))) << "the empty text removes the key";
    // Zero and false are real values and must stay; of the values set here, only the empty text
    // and nullopt remove a key.
    b.setBrandField(QStringLiteral("n"), boost::json::value(0));
    b.setBrandField(QStringLiteral("f"), boost::json::value(false));
    EXPECT_TRUE(b.fields.contains(QStringLiteral("n")) && b.fields.contains(QStringLiteral("f")));
    b.setBrandField(QStringLiteral("n"), std::nullopt);
    EXPECT_FALSE(b.fields.contains(QStringLiteral("n")));

    Brand logos = brandOf(R"({"logo":{"light":"l.png"}})");
    // Logo slots differ from setBrandField here: an empty text is stored, and it takes nullopt to
    // remove the slot.
    logos.setLogoField(QStringLiteral("dark"), QString());
    EXPECT_EQ(logos.logoFields().at(QStringLiteral("dark")), QString()) << "an empty reference is kept";
    logos.setLogoField(QStringLiteral("dark"), std::nullopt);
    logos.setLogoField(QStringLiteral("light"), std::nullopt);
    EXPECT_FALSE(logos.fields.contains(QStringLiteral("logo"))) << "the last slot takes the logo with it";

    // Text is not parsed as a number: a radius of "12" reads as 0, just like a missing one.
    for (const auto& [text, radius] : {std::pair{R"({"radius":12})", 12}, std::pair{R"({"radius":-3.7})", -3},
                                       std::pair{R"({"radius":"12"})", 0}, std::pair{"{}", 0}}) {
        EXPECT_EQ(brandOf(text).brandRadius(), radius) << text;
    }
    // A logo that is text instead of an object gives no slots and no error, whereas a brand that
    // is an array does not decode at all.
    EXPECT_TRUE(brandOf(R"({"logo":"x.png"})").logoFields().empty());
    EXPECT_THROW(brandOf("[]"), model::DecodingError);
}

TEST(BrandTest, MergeAndEquality) {
    const Brand base = brandOf(R"({"accent":"#000","font":"Inter","logo":{"light":"l.png","dark":"d.png"}})");
    const Brand overlay = brandOf(R"({"accent":"#fff","logo":{"dark":"d2.png"}})");
    // The overlay is the first argument and wins, so accent becomes #fff. The logo is merged slot
    // by slot: dark becomes d2.png while light stays l.png from the base. The font is missing from
    // the overlay and is taken over from the base.
    const Brand merged{mergeBrandFields(overlay.fields, base.fields)};
    EXPECT_EQ(merged,
              brandOf(R"({"font":"Inter","accent":"#fff","logo":{"dark":"d2.png","light":"l.png"}})"));
    EXPECT_EQ(Brand{mergeBrandFields({}, {})}.canonicalText(), QByteArray("{}"));

    // Member order, at any depth, does not matter; values do.
    EXPECT_EQ(brandOf(R"({"a":{"x":1,"y":[{"p":1,"q":2}]},"b":2})"),
              brandOf(R"({"b":2,"a":{"y":[{"q":2,"p":1}],"x":1}})"));
    // Brands that compare equal must hash equally, or a hashed container would miss a brand whose
    // members were written in another order.
    EXPECT_EQ(std::hash<Brand>{}(brandOf(R"({"a":1,"b":2})")),
              std::hash<Brand>{}(brandOf(R"({"b":2,"a":1})")));
    EXPECT_NE(brandOf(R"({"a":1})"), brandOf(R"({"a":2})"));
}

// The invite link and join request tests share this fixture, as they need nothing beyond
// EndpointTest.
class BrandCallsTest : public EndpointTest {};

TEST_F(BrandCallsTest, ReadCheckSave) {
    server.respond("GET", QStringLiteral("/api/scenes/:id/brand"),
                   Response::bytes(200, QByteArray(R"({"brand":{"accent":"#f00"},)") + kOptions + "}",
                                   "application/json"));
    auto state = finish(fetchBrand(*service, QStringLiteral("s1")));
    ASSERT_TRUE(state->value) << failure(state).toStdString();
    EXPECT_EQ(state->value->brand->brandString(QStringLiteral("accent")), QStringLiteral("#f00"));
    EXPECT_EQ(state->value->options.radius.at(0).id, 8);
    EXPECT_FALSE(lastRequest().hasHeader("X-Tarvik-Client"));

    // These options lack radius, and that alone makes the answer undecodable. The missing brand is
    // not the cause, since the save answers below have none either.
    server.respond("GET", QStringLiteral("/api/scenes/:id/brand"),
                   Response::json(json::parse(R"({"options":{"bases":[],"display":[],"text":[]}})")));
    EXPECT_TRUE(isDecodingError(finish(fetchBrand(*service, QStringLiteral("s1")))));

    // Having no checks is a normal result: a look without them, a null look and an answer without
    // a look all give an empty list, not an error.
    for (const auto& [answer, count] :
         {std::pair{R"({"look":{"checks":[{"level":"warn","text":"Low contrast"}]}})", 1u},
          std::pair{R"({"look":{"tokens":{"a":"b"}}})", 0u}, std::pair{R"({"look":null})", 0u},
          std::pair{"{}", 0u}}) {
        server.respond("POST", QStringLiteral("/api/scenes/:id/brand/check"),
                       Response::bytes(200, answer, "application/json"));
        auto checks = finish(checkBrand(*service, QStringLiteral("s1"), brandOf(R"({"accent":"#f00"})")));
        ASSERT_TRUE(checks->value) << failure(checks).toStdString();
        EXPECT_EQ(checks->value->size(), count) << answer;
        EXPECT_EQ(bodyOf(lastRequest()), json::parse(R"({"brand":{"accent":"#f00"}})"));
    }

    server.respond("PUT", QStringLiteral("/api/scenes/:id/brand"),
                   Response::bytes(200, QByteArray("{") + kOptions + "}", "application/json"));
    // No brand and a brand without fields are sent alike, as an empty object and not as null. The
    // answer carries only options, so the saved state has no brand.
    for (const auto& brand : {std::optional<Brand>(), std::optional<Brand>(Brand{})}) {
        auto saved = finish(saveBrand(*service, QStringLiteral("s1"), brand));
        ASSERT_TRUE(saved->value) << failure(saved).toStdString();
        EXPECT_FALSE(saved->value->brand);
        EXPECT_EQ(bodyOf(lastRequest()), json::parse(R"({"brand":{}})"));
    }
    // The answer has no body to take a message from, so the text the user reads is built from the
    // status.
    server.respond("PUT", QStringLiteral("/api/scenes/:id/brand"), Response::empty(413));
    auto refused = finish(saveBrand(*service, QStringLiteral("s1"), std::nullopt));
    ASSERT_TRUE(refused->errorAs<SettingsCallError>());
    EXPECT_EQ(failure(refused), QStringLiteral("The server answered 413."));
}

TEST_F(BrandCallsTest, DraftParts) {
    server.respond("POST", QStringLiteral("/api/scenes/:id/brand/draft"),
                   Response::json(json::parse(R"({"draft":{"accent":"#0f0"}})")));
    // The text starts with a space and ends with one, with a line break between; all of it must
    // reach the server untrimmed.
    auto drafted = finish(draftBrand(
        *service, QStringLiteral("s1"), QStringLiteral("https://acme.example"), QStringLiteral(" a\nb "),
        {{QStringLiteral("a.png"), QByteArray("A"), QStringLiteral("image/png")},
         {QStringLiteral("b.pdf"), QByteArray("B"), QStringLiteral("application/pdf")}}));
    ASSERT_TRUE(drafted->value) << failure(drafted).toStdString();
    EXPECT_EQ(drafted->value->brandString(QStringLiteral("accent")), QStringLiteral("#0f0"));
    const Request sent = lastRequest();
    // The website, the text and two files make 1 + 1 + 2 = 4 parts, in that order. Both files go
    // under the same name, files, and are told apart by their file names.
    ASSERT_EQ(sent.parts.size(), 4);
    EXPECT_EQ(sent.parts[0].name, QByteArray("website"));
    EXPECT_EQ(sent.parts[1].body, QByteArray(" a\nb "));
    EXPECT_EQ(sent.parts[2].name, QByteArray("files"));
    EXPECT_EQ(sent.parts[2].filename, QByteArray("a.png"));
    EXPECT_EQ(sent.parts[3].name, QByteArray("files"));
    EXPECT_EQ(sent.parts[3].contentType, QByteArray("application/pdf"));

    // Empty inputs add no part, so nothing given means no parts at all.
    EXPECT_TRUE(brandDraftParts(QString(), QString(), {}).empty());
    // The draft must be an object. A missing one and a text are both decoding errors, not an empty
    // brand.
    for (const char* answer : {"{}", R"({"draft":"x"})"}) {
        server.respond("POST", QStringLiteral("/api/scenes/:id/brand/draft"),
                       Response::bytes(200, answer, "application/json"));
        EXPECT_TRUE(
            isDecodingError(finish(draftBrand(*service, QStringLiteral("s1"), QString(), QString(), {}))))
            << answer;
    }
}

// --- invite links and join requests ---------------------------------------------------------------

json::object link(const char* id) {
    // maxUses is null and expiresAt is left out, so the listing test sees both ways in which an
    // optional value can be absent.
    return {{"id", id},
            {"url", "https://join/x"},
            {"role", "member"},
            {"requiresApproval", true},
            {"uses", 2},
            {"maxUses", nullptr},
            {"createdAt", "2025-01-01T00:00:00Z"},
            {"status", "active"}};
}

TEST_F(BrandCallsTest, InviteLinks) {
    const QString links = QStringLiteral("/api/scenes/:id/invite-links");
    server.respond("GET", links,
                   Response::json(json::object{{"links", json::array{link("l1"), link("l2")}}}));
    auto listed = finish(fetchInviteLinks(*service, QStringLiteral("s1")));
    ASSERT_TRUE(listed->value) << failure(listed).toStdString();
    ASSERT_EQ(listed->value->size(), 2u);
    EXPECT_FALSE((*listed->value)[0].maxUses);
    EXPECT_FALSE((*listed->value)[0].expiresAt);
    json::object noDate = link("l3");
    noDate.erase("createdAt");
    // An answer without links is not taken for an empty list, and one link without createdAt fails
    // the whole list instead of being skipped.
    for (const json::value& answer :
         {json::value(json::object{}), json::value(json::object{{"links", json::array{noDate}}})}) {
        server.respond("GET", links, Response::json(answer));
        EXPECT_TRUE(isDecodingError(finish(fetchInviteLinks(*service, QStringLiteral("s1")))));
    }

    server.respond("POST", links, Response::json(json::object{{"link", link("l9")}}));
    // Drops the GET requests left by the loop above, so the body checked below can only be the
    // creation's.
    server.clearRequests();
    auto created = finish(createInviteLink(*service, QStringLiteral("s1")));
    ASSERT_TRUE(created->value) << failure(created).toStdString();
    EXPECT_EQ(created->value->id, QStringLiteral("l9"));
    // Without options the body is still a JSON object, not an empty body.
    EXPECT_EQ(lastRequest().body, QByteArray("{}"));

    // A change the server made is success whatever its answer's body.
    for (const auto& answer : {Response::json(json::object{{"link", link("l1")}}),
                               Response::json(json::object{}), Response::empty(200)}) {
        server.respond("PATCH", QStringLiteral("/api/scenes/:id/invite-links/:l"), answer);
        server.respond("DELETE", QStringLiteral("/api/scenes/:id/invite-links/:l"), answer);
        // The space in the id shows that it is encoded as a path segment: "l 1" becomes l%201.
        auto updated = finish(updateInviteLink(*service, QStringLiteral("s1"), QStringLiteral("l 1"), false));
        EXPECT_TRUE(updated->value) << failure(updated).toStdString();
        // Taken before the deletion below, whose request would otherwise be the latest one.
        const Request patch = lastRequest();
        EXPECT_EQ(patch.target, QByteArray("/api/scenes/s1/invite-links/l%201"));
        // The request spells the member requires_approval, while the links in the answers spell it
        // requiresApproval.
        EXPECT_EQ(bodyOf(patch), json::parse(R"({"requires_approval":false})"));
        EXPECT_TRUE(finish(deleteInviteLink(*service, QStringLiteral("s1"), QStringLiteral("l1")))->value);
        // Deleting a link sends no content type, in contrast to deleteOrgAsset, which sets one.
        EXPECT_FALSE(lastRequest().hasHeader("Content-Type"));
    }
    // Ignoring the body applies to success only: a 404 fails the deletion, and the server's own
    // message is what the user reads.
    server.respond("DELETE", QStringLiteral("/api/scenes/:id/invite-links/:l"),
                   Response::error(404, QStringLiteral("No such link")));
    EXPECT_EQ(failure(finish(deleteInviteLink(*service, QStringLiteral("s1"), QStringLiteral("l1")))),
              QStringLiteral("No such link"));
}

TEST_F(BrandCallsTest, JoinRequests) {
    server.respond(
        "GET", QStringLiteral("/api/scenes/:id/join-requests"),
        Response::json(json::parse(R"({"waiting":[{"id":"r1","userId":"u1","name":"Ana","role":"member",
                       "requestedAt":"2025-01-01T00:00:00Z"}]})")));
    auto waiting = finish(fetchJoinRequests(*service, QStringLiteral("s1")));
    ASSERT_TRUE(waiting->value) << failure(waiting).toStdString();
    ASSERT_EQ(waiting->value->size(), 1u);
    EXPECT_FALSE((*waiting->value)[0].email);

    // The wildcard route takes both decisions, so the server answers either and the target check
    // below tells which one was sent.
    server.respond("POST", QStringLiteral("/api/scenes/:id/join-requests/*rest"), Response::empty(200));
    // The decision is carried by the last path segment alone, approve or decline, and the body
    // stays empty.
    for (const bool approve : {true, false}) {
        auto answered =
            finish(answerJoinRequest(*service, QStringLiteral("s1"), QStringLiteral("r1"), approve));
        EXPECT_TRUE(answered->value) << failure(answered).toStdString();
        const Request sent = lastRequest();
        EXPECT_EQ(sent.target, approve ? QByteArray("/api/scenes/s1/join-requests/r1/approve")
                                       : QByteArray("/api/scenes/s1/join-requests/r1/decline"));
        EXPECT_TRUE(sent.body.isEmpty());
    }
}

} // namespace
} // namespace tarvik::api::test
