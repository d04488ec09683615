// The item form against the fake server: item and account calls, their bodies and error texts, the
// audience, the device fields and the sign-in.
#include "FormFixtures.h"
#include "support/ProviderSheetStage.h"

#include "providers/forms/AssetFormModel.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using forms::AssetFormMode;

// Members are built in the order written: the stage must exist before the form takes its services,
// and the spy can only attach to a form that is already there. They are destroyed in reverse, so
// the form goes before the stage. Each test gets its own set.
struct AssetFormTest : ::testing::Test {
    ProviderSheetStage stage;
    AssetFormModel form{stage.services(), nullptr};
    QSignalSpy finished{&form, &AssetFormModel::finished};

    // Can be called again on the same form to start it over, as the account test does. An optional
    // left as nullopt leaves its key out of the body, while an empty QString is sent as "": the
    // create test passes QString() and gets sceneId "", the edit test passes nothing and gets no
    // sceneId.
    void open(api::Provider provider, api::ProviderAssetType type, AssetFormMode mode,
              std::optional<QString> sceneId = std::nullopt, std::optional<QString> accountId = std::nullopt,
              std::optional<QString> parentId = std::nullopt) {
        form.begin(AssetFormInputs{std::move(provider), std::move(type), q("w1"), std::move(sceneId),
                                   std::move(accountId), std::move(parentId), std::move(mode)});
    }
    // Submits and waits for the end: true when the sheet closed as a success.
    bool submitted() {
        EXPECT_TRUE(form.canConfirm());
        // The spy keeps counting when a form is opened again, so only a rise above this number
        // proves that the present submit ended the form. Without it, an earlier success would
        // still be the last signal and a refusal would pass as one.
        const int before = static_cast<int>(finished.count());
        form.submit();
        // Loading has to be on as soon as submit() returns. If it came on later, the wait below
        // would see a form at rest and end before the call was made.
        EXPECT_TRUE(form.isLoading());
        EXPECT_TRUE(waitUntil([&] { return !form.isLoading(); }));
        return finished.count() > before && finished.last()[0].toBool();
    }
    // The index counts the crud requests from the start of the test, so 0 is the first one sent
    // and not the latest.
    json::object crudBody(int index = 0) {
        return bodyOf(stage.server.requestsTo("POST", q("/api/providers/:id/crud")).at(index));
    }
};

// Only the title is required, so one setText is enough to make the form valid. The other two stay
// out of the body unless a test sets them.
const forms::Fields issueFields{field("title", Kind::text, true), field("body", Kind::code),
                                field("due", Kind::number)};

TEST_F(AssetFormTest, ItemCreateSendsItsKeysAndCloses) {
    stage.server.respond("POST", q("/api/providers/:id/crud"),
                         Response::json(json::object{{"success", true}}));
    // The space in the provider id is there for the path check below, where it must arrive as %20.
    // The account id also has a space but travels in the JSON body, where it stays as it is.
    open(providerRecord("git hub"), assetType("issue", "Issue", issueFields), AssetFormMode::create(),
         QString(), q("acc 1"));
    EXPECT_FALSE(form.canConfirm()); // the title is required
    form.setText(q("title"), q("  Crash on start "));
    // A number field is still sent as text: the body below holds the string "12", not the number
    // 12.
    form.setText(q("due"), q("12"));
    ASSERT_TRUE(submitted());
    const auto sent = stage.server.requestsTo("POST", q("/api/providers/:id/crud"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].rawPath, QByteArray("/api/providers/git%20hub/crud"));
    // Objects compare by keys and values without regard to order, so a missing or an extra key
    // fails the test. The title has lost its outer spaces, and the body field, never set, has no
    // key at all.
    EXPECT_EQ(crudBody(), (json::object{{"orgId", "w1"},
                                        {"type", "issue"},
                                        {"operation", "create"},
                                        {"sceneId", ""},
                                        {"accountId", "acc 1"},
                                        {"fields", {{"title", "Crash on start"}, {"due", "12"}}}}));
    EXPECT_TRUE(form.fieldValues().empty()); // the values leave with the sheet
}

// An edit carries itemId, and the value of a field called name goes out twice: inside fields and
// again at the top level. The empty answer object shows that a reply without a success key counts
// as a success.
TEST_F(AssetFormTest, ItemEditSendsTheItemAndTheNameField) {
    stage.server.respond("POST", q("/api/providers/:id/crud"), Response::json(json::object{}));
    const forms::Fields fields{field("name", Kind::text, true), field("token", Kind::secret, true)};
    open(providerRecord("notion"), assetType("page", "Page", fields),
         AssetFormMode::edit(q("p1"), {{q("name"), q("Roadmap")}}));
    EXPECT_EQ(form.formTitle(), q("Edit Page"));
    ASSERT_TRUE(submitted()); // the secret may stay blank in edit mode
    // The token is required but was left blank, so it must be absent here. Sending it as an empty
    // string would be a different request from leaving it alone.
    EXPECT_EQ(crudBody(), (json::object{{"orgId", "w1"},
                                        {"type", "page"},
                                        {"operation", "edit"},
                                        {"itemId", "p1"},
                                        {"fields", {{"name", "Roadmap"}}},
                                        {"name", "Roadmap"}}));
}

TEST_F(AssetFormTest, ItemRefusalsShowTheirTextAndKeepTheValues) {
    struct Case {
        // The item call accepts 200 and not 201, even when the body says success. A 200 with
        // success false is refused too. The server's own error text is shown when there is one;
        // otherwise, as with a bare 500 or a body that is not JSON, the text is built from the
        // status.
        Response answer;
        const char* shown;
    } cases[] = {
        {Response::json(201, json::object{{"success", true}}), "Provider CRUD failed (status 201)"},
        {Response::json(200, json::object{{"success", false}, {"error", "Repository is archived"}}),
         "Repository is archived"},
        {Response::json(422, json::object{{"error", "Title taken"}}), "Title taken"},
        {Response::json(500, json::object{{"success", false}}), "Provider CRUD failed (status 500)"},
        {Response::text(500, "<html>"), "Provider CRUD failed (status 500)"},
    };
    open(providerRecord("github"), assetType("issue", "Issue", issueFields), AssetFormMode::create());
    form.setText(q("title"), q("Crash"));
    // The form is opened once and submitted five times, so each round also proves that the refusal
    // before it left the form usable and that its error text gives way to the new one.
    for (auto& c : cases) {
        stage.server.respond("POST", q("/api/providers/:id/crud"), c.answer);
        EXPECT_FALSE(submitted());
        EXPECT_EQ(form.error(), q(c.shown));
        EXPECT_EQ(form.fieldValues().at(q("title")), q("Crash"));
    }
    stage.environment.token.reset(); // no token: sent without one, judged as usual
    stage.server.respond("POST", q("/api/providers/:id/crud"), Response::json(json::object{}));
    EXPECT_TRUE(submitted());
    EXPECT_FALSE(
        stage.server.requestsTo("POST", q("/api/providers/:id/crud")).last().hasHeader("Authorization"));
}

// Takes one account through create, an edit with the audience unchanged, an edit that changes it,
// and a failed edit. The requests pile up on one server, so the later indexes and counts include
// the earlier steps.
TEST_F(AssetFormTest, AccountCreateAndEditWithTheAudience) {
    // With two members the audience choice is shown; the next test holds one and it is not.
    stage.holdWorld(2);
    const forms::Fields fields{field("api_key", Kind::secret, true), field("base_url", Kind::url),
                               field("displayName", Kind::text)};
    auto provider = providerRecord("linear", "Linear");
    stage.server.respond(
        "POST", q("/api/orgs/:id/assets"),
        Response::json(201, json::object{{"id", "a1"}, {"name", "Work"}, {"type", "linear/account"}}));
    open(provider, assetType("account", "Account", fields), AssetFormMode::create());
    EXPECT_TRUE(form.showsAudience());
    form.setText(q("api_key"), q("lin_1"));
    form.setText(q("displayName"), q("Work"));
    form.selectAudience(q("mine"));
    ASSERT_TRUE(submitted());
    // The asset type is the provider id and the type id joined by a slash. The displayName value
    // leaves fields and becomes the top-level name, and the unset base_url is not sent.
    EXPECT_EQ(bodyOf(stage.server.requestsTo("POST", q("/api/orgs/:id/assets"))[0]),
              (json::object{{"type", "linear/account"},
                            {"fields", {{"api_key", "lin_1"}}},
                            {"name", "Work"},
                            {"audience", "mine"}}));

    // Edit: the audience comes from the account's layer; a changed one is sent after the fields.
    stage.server.respond(
        "GET", q("/api/orgs/:id/assets"),
        Response::json(json::array{
            json::object{{"id", "a0"}, {"name", "Other"}, {"type", "linear/account"}},
            json::object{
                {"id", "a1"}, {"name", "Work"}, {"type", "linear/account"}, {"layer_slug", "private-u1"}}}));
    stage.server.respond(
        "PATCH", q("/api/orgs/:id/assets/:asset"),
        Response::json(json::object{{"id", "a1"}, {"name", "Work"}, {"type", "linear/account"}}));
    open(provider, assetType("account", "Account", fields), AssetFormMode::edit(q("a1"), {}));
    // The audience arrives with an asynchronous GET, so the test must wait before reading it. The
    // list also holds a0, which has no layer, so the form has to pick the entry by its id; a1's
    // layer private-u1 then reads as "mine".
    ASSERT_TRUE(waitUntil([&] { return form.loadedAudience().has_value(); }));
    EXPECT_EQ(form.effectiveAudience(), q("mine"));
    EXPECT_EQ(stage.server.requestsTo("GET", q("/api/orgs/:id/assets"))[0].queryValue(q("type")),
              q("linear/account"));
    ASSERT_TRUE(submitted()); // unchanged: only the fields
    auto patches = stage.server.requestsTo("PATCH", q("/api/orgs/:id/assets/:asset"));
    ASSERT_EQ(patches.size(), 1);
    // Nothing was typed and the blank secret is left out, yet the PATCH is still sent, with an
    // empty fields object and no audience key.
    EXPECT_EQ(bodyOf(patches[0]), (json::object{{"fields", json::object{}}}));

    open(provider, assetType("account", "Account", fields), AssetFormMode::edit(q("a1"), {}));
    ASSERT_TRUE(waitUntil([&] { return form.loadedAudience().has_value(); }));
    form.selectAudience(q("shared"));
    ASSERT_TRUE(submitted());
    patches = stage.server.requestsTo("PATCH", q("/api/orgs/:id/assets/:asset"));
    // One PATCH from the unchanged edit plus two from this one. Index 1 is the fields call and
    // index 2 the audience call, which goes separately and last.
    ASSERT_EQ(patches.size(), 3);
    EXPECT_EQ(bodyOf(patches[2]), (json::object{{"audience", "shared"}}));

    stage.server.respond("PATCH", q("/api/orgs/:id/assets/:asset"), Response::text(500, "down"));
    open(provider, assetType("account", "Account", fields), AssetFormMode::edit(q("a1"), {}));
    // Submits without waiting for the audience: the form can be confirmed in edit mode with its
    // required secret blank, and the plain-text 500 turns into the status message.
    EXPECT_FALSE(submitted());
    EXPECT_EQ(form.error(), q("Failed to update asset (status 500)"));
}

// A form for a single member has no audience to choose, so it has no need to ask for the account's
// layer either. The field list is empty because only the audience matters here.
TEST_F(AssetFormTest, OneMemberMeansNoAudienceAndNoLoad) {
    stage.holdWorld(1);
    open(providerRecord("linear"), assetType("account", "Account", forms::Fields{}),
         AssetFormMode::edit(q("a1"), {}));
    EXPECT_FALSE(form.showsAudience());
    EXPECT_TRUE(stage.server.requestsTo("GET", q("/api/orgs/:id/assets")).isEmpty());
}

TEST_F(AssetFormTest, TheDeviceProviderSendsItsDeviceFields) {
    stage.server.respond("POST", q("/api/providers/:id/crud"), Response::json(json::object{}));
    open(providerRecord("macos", "This Mac"),
         assetType("device", "Device", forms::Fields{field("name", Kind::text), field("chip", Kind::text)}),
         AssetFormMode::create());
    // The name is filled in on opening, from the host name without its .local ending.
    EXPECT_EQ(form.fieldValues().at(q("name")), q("Ada's Desk"));
    // A typed chip must lose to the value read from the device, which the check on the sent chip
    // below proves.
    form.setText(q("chip"), q("typed"));
    ASSERT_TRUE(submitted());
    // This has to be a copy. crudBody() returns a temporary, and a reference into it would dangle
    // after this statement.
    const auto fields = crudBody().at("fields").as_object();
    // The hostname and osVersion keys are not among the form's fields; they are added when the
    // form is submitted. The host name keeps its .local ending here, unlike the name.
    EXPECT_EQ(fields.at("hostname").as_string(), "Ada's Desk.local");
    EXPECT_EQ(fields.at("osVersion").as_string(), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(fields.at("chip").as_string(), "Test CPU @ 3.0GHz");
    EXPECT_EQ(crudBody().at("name").as_string(), "Ada's Desk");
}

// Runs the sign-in three times on one form: without a token, with a refused hand-off, and with a
// good one. A second form stays open on the same services to show that the link announcement does
// not reach every open form.
TEST_F(AssetFormTest, SignInOpensTheRouteAndOnlyTheWaitingFormCloses) {
    const forms::Fields fields{oauthField("google", q("drive")), field("label", Kind::text, true),
                               field("notes", Kind::text)};
    auto provider = providerRecord("google", "Google");
    provider.authType = q("oauth");
    open(provider, assetType("account", "Account", fields), AssetFormMode::create());
    // There is no confirm button beside a sign-in, so this test drives startOAuth() and never uses
    // submitted().
    EXPECT_FALSE(form.hasConfirm());
    EXPECT_EQ(form.fields().size(), 1); // only the required field beside the sign-in
    EXPECT_EQ(form.oauthFooter(), q("Sign in with your Google account to access your data."));

    AssetFormModel other{stage.services(), nullptr};
    QSignalSpy otherFinished(&other, &AssetFormModel::finished);
    other.begin(AssetFormInputs{providerRecord("github"),
                                assetType("issue", "Issue", issueFields),
                                q("w1"),
                                {},
                                {},
                                {},
                                AssetFormMode::create()});

    // Without a token the attempt fails at once, which is why the error is read with no wait and
    // the form is not left authenticating.
    stage.environment.token.reset();
    form.startOAuth();
    EXPECT_EQ(form.error(), q("Failed to create authorization URL"));
    EXPECT_FALSE(form.isAuthenticating());
    // The hand-off cannot be minted: nothing opens, and the form says why.
    stage.environment.token = q("t+1");
    stage.server.respond("POST", q("/auth/handoff"), Response::json(500, json::object{{"error", "down"}}));
    form.startOAuth();
    EXPECT_TRUE(form.isAuthenticating()); // disabled while it is minted
    ASSERT_TRUE(waitUntil([&] { return !form.isAuthenticating(); }));
    EXPECT_EQ(form.error(), q("Server error: Failed to mint browser handoff"));
    EXPECT_TRUE(stage.opened.empty());
    // The address carries the one-time hand-off, never the account's token.
    stage.server.respond("POST", q("/auth/handoff"), Response::json(json::object{{"token", "hand+1"}}));
    // Starting again must clear the error of the failed attempt before the new answer arrives.
    form.startOAuth();
    EXPECT_TRUE(form.isAuthenticating());
    EXPECT_TRUE(form.error().isEmpty());
    EXPECT_EQ(form.signInText(), q("Authenticating..."));
    ASSERT_TRUE(waitUntil([&] { return !stage.opened.empty(); }));
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].path(), q("/auth/google"));
    // The plus in hand+1 must appear as %2B, since a bare plus in a query is often read as a
    // space; FullyEncoded keeps the escape visible to the comparison. Nobody picked an audience,
    // so "mine" comes from the provider's oauth type.
    EXPECT_EQ(stage.opened[0].query(QUrl::FullyEncoded),
              q("orgId=w1&handoff=hand%2B1&service=drive&audience=mine"));

    ProviderSheets::instance().announceProviderLinked(q("slack")); // any provider
    // Read with no wait in between: the form has to finish during the announcement itself, and
    // exactly once.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_EQ(otherFinished.count(), 0); // a form being filled in stays open
}

} // namespace
} // namespace tarvik::providers::testing
