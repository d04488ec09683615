// Creating, changing, deleting and acting on the cells of a scene.
#include "ContentTestSupport.h"

#include "api/content/SceneAssetCalls.h"

namespace tarvik::api::test {
namespace {

// Checks the calls that create, update, delete and run actions on cells, both in what they send
// and in how they report failure. Create, update and action calls turn a refused status into a
// server error with a readable message, while delete reports a plain invalid response. The success
// status differs as well: 201 for create and actions, 200 for update and delete. Optional
// arguments are tested both given and left out, because an omitted one must not appear in the
// body.
const char* kCell =
    R"({"id":"a1","name":"Notes","type":"tarvik/note","viewConfig":{"widget_size":4,"widget_rows":1}})";

class SceneAssetCallsTest : public ContentCallsTest {};

TEST_F(SceneAssetCallsTest, CreateStatuses) {
    // The message is taken from "error" when that is a text. An object or a number there falls
    // back to the general sentence with the status, as does a 200, which is not success for a
    // creation even with a complete cell in the body.
    checkStatuses<model::Asset>(
        "POST", QStringLiteral("/api/scenes/:id/assets"),
        {ok(201, kCell), serverError(200, kCell, QStringLiteral("Failed to create asset (status 200)")),
         serverError(403, R"({"error":"Read-only scene"})", QStringLiteral("Read-only scene")),
         serverError(400, R"({"error":{"code":1}})", QStringLiteral("Failed to create asset (status 400)")),
         serverError(400, R"({"error":7})", QStringLiteral("Failed to create asset (status 400)")),
         undecodable(201, R"({"name":"no id"})")},
        [this] {
            return createAsset(*service, QStringLiteral("s1"), QStringLiteral("Notes"),
                               QStringLiteral("tarvik/note"), QString());
        });
}

TEST_F(SceneAssetCallsTest, CreateBodies) {
    serve("POST", QStringLiteral("/api/scenes/:id/assets"), 201, kCell);
    auto plain = finish(createAsset(*service, QStringLiteral("s1"), QStringLiteral("Notes"),
                                    QStringLiteral("tarvik/note"), QString()));
    ASSERT_TRUE(plain->value) << describeError(plain->error).toStdString();
    EXPECT_EQ(plain->value->id, QStringLiteral("a1"));
    // The description is sent as an empty text although no argument supplies it, and so is the
    // empty external id. Account, metadata and view settings were not given and must be absent.
    EXPECT_EQ(lastBody(),
              json::parse(R"({"name":"Notes","description":"","type":"tarvik/note","externalId":""})"));

    // An empty metadata map is a given value and is sent as {}, unlike a missing one. The expected
    // keys mix "externalId" and "accountId" with "view_config", and the server must receive them
    // in exactly this spelling.
    finish(createAsset(*service, QStringLiteral("s1"), QStringLiteral("N"), QStringLiteral("t"),
                       QStringLiteral("x"), QStringLiteral("acc"), model::AnyCodableMap{},
                       json::object{{"widget_size", 4}}));
    EXPECT_EQ(lastBody(),
              json::parse(R"({"name":"N","description":"","type":"t","externalId":"x","accountId":"acc",
        "metadata":{},"view_config":{"widget_size":4}})"));

    // Keys inside the metadata belong to the caller, so "due_at" must pass through unchanged, and
    // the integer must stay the number 3 instead of becoming a text.
    const model::AnyCodableMap metadata{
        {QStringLiteral("due_at"), model::AnyCodable(QStringLiteral("today"))},
        {QStringLiteral("n"), model::AnyCodable(qint64(3))}};
    finish(createAsset(*service, QStringLiteral("s1"), QStringLiteral("N"), QStringLiteral("t"), QString(),
                       std::nullopt, metadata));
    EXPECT_EQ(lastBody().at("metadata"), json::parse(R"({"due_at":"today","n":3})"));
}

TEST_F(SceneAssetCallsTest, UpdateBodiesAndStatuses) {
    serve("PATCH", QStringLiteral("/api/scenes/:id/assets/:asset"), 200, kCell);
    finish(updateAsset(*service, QStringLiteral("s1"), QStringLiteral("a1"), {}));
    // "fields" is sent even when nothing changes, while the name and the commit flag appear when
    // they are given. Below, a commit flag of false is sent as false.
    EXPECT_EQ(lastBody(), json::parse(R"({"fields":{}})"));
    finish(updateAsset(*service, QStringLiteral("s1"), QStringLiteral("a1"),
                       {{QStringLiteral("body"), model::AnyCodable(QStringLiteral("hi"))}},
                       QStringLiteral("New"), false));
    EXPECT_EQ(lastBody(), json::parse(R"({"fields":{"body":"hi"},"name":"New","commit":false})"));
    EXPECT_EQ(lastRequest().rawPath, QByteArray("/api/scenes/s1/assets/a1"));

    // An empty "error" text is still a text, so the message stays empty and the general sentence
    // is not used. That sentence appears for the body that is not JSON and for the refused 201.
    checkStatuses<model::Asset>(
        "PATCH", QStringLiteral("/api/scenes/:id/assets/:asset"),
        {ok(200, kCell), serverError(500, "not json", QStringLiteral("Failed to update asset (status 500)")),
         serverError(409, R"({"error":""})", QString()),
         serverError(201, kCell, QStringLiteral("Failed to update asset (status 201)"))},
        [this] { return updateAsset(*service, QStringLiteral("s1"), QStringLiteral("a1"), {}); });
}

TEST_F(SceneAssetCallsTest, DeleteAcceptsOnly200) {
    // The text "gone" in the 404 body is not passed on, unlike in the update and create calls.
    checkStatuses<void>("DELETE", QStringLiteral("/api/scenes/:id/assets/:asset"),
                        {ok(200, ""), invalid(204), invalid(404, R"({"error":"gone"})")},
                        [this] { return deleteAsset(*service, QStringLiteral("s1"), QStringLiteral("a1")); });
    EXPECT_EQ(lastRequest().header("Content-Type"), QByteArray("application/json"));
}

TEST_F(SceneAssetCallsTest, ActionsStartJobs) {
    // A started job needs 201 and a "job_id" that is a text. The number 5 and an empty body give
    // the same message, and further members such as "other" are ignored.
    checkStatuses<QString>(
        "POST", QStringLiteral("/api/assets/:id/actions/:action"),
        {ok(201, R"({"job_id":"j9","other":1})"),
         serverError(201, R"({"job_id":5})", QStringLiteral("Invalid response from action endpoint")),
         serverError(201, "", QStringLiteral("Invalid response from action endpoint")),
         serverError(200, R"({"job_id":"j9"})", QStringLiteral("Failed to execute action (status 200)")),
         serverError(422, R"({"error":"Pick an item"})", QStringLiteral("Pick an item"))},
        [this] {
            return runAssetAction(*service, QStringLiteral("a1"), QStringLiteral("todolist_add_todo"));
        });
    // With no optional arguments the body is an empty JSON object, not an empty body.
    EXPECT_EQ(lastBody(), json::object{});

    serve("POST", QStringLiteral("/api/assets/:id/actions/:action"), 201, R"({"job_id":"j9"})");
    auto job = finish(runAssetAction(*service, QStringLiteral("a1"), QStringLiteral("share/../run x"),
                                     QStringLiteral("item-1"), QStringLiteral("s1"), QStringLiteral("")));
    EXPECT_EQ(job->value, QStringLiteral("j9"));
    const Request r = lastRequest();
    // The action id stays one segment of the path, whatever it holds.
    EXPECT_EQ(r.rawPath, QByteArray("/api/assets/a1/actions/share%2F..%2Frun%20x"));
    EXPECT_EQ(r.param(QStringLiteral("action")), QStringLiteral("share/../run x"));
    // The empty prompt was given, so it is sent as an empty text instead of being dropped.
    EXPECT_EQ(lastBody(), json::parse(R"({"item_external_id":"item-1","scene_id":"s1","prompt_value":""})"));
}

} // namespace
} // namespace tarvik::api::test
