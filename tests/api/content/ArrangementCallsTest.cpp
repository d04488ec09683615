// View configurations, layers, field options, owners, transfers and scene copies.
#include "ContentTestSupport.h"

#include "api/content/ArrangementCalls.h"

namespace tarvik::api::test {
namespace {

// A complete scene, used with 200 and with 201, so that the status is the one thing that differs
// between those outcomes.
const char* kScene = R"({"id":"s2","parentId":"w1","rootSceneId":"w1","name":"Copy","description":"",
    "isArchived":false,"createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";

// Sets two members and leaves the rest at their defaults. The bodies expected below hold just
// widget_size and widget_rows, so unset members must not be written.
model::AssetViewConfig viewConfig(int size, int rows) {
    model::AssetViewConfig c;
    c.widgetSize = size;
    c.widgetRows = rows;
    return c;
}

// Most calls here change something, so the tests check two sides: which statuses and bodies count
// as success, and the exact JSON sent. Calls whose result depends on the body use a local table of
// cases instead of checkStatuses, which compares outcomes but not values.
class ArrangementCallsTest : public ContentCallsTest {};

TEST_F(ArrangementCallsTest, ViewConfigurations) {
    // The 200 body is not JSON and the call still succeeds. On 400 the server's own error text is
    // passed over for the fixed message, unlike in layer creation.
    checkStatuses<void>("PUT", QStringLiteral("/api/scenes/:id/assets/:asset"),
                        {ok(200, "not read"),
                         serverError(400, R"({"error":"ignored"})",
                                     QStringLiteral("Failed to update view config (status 400)")),
                         serverError(204, "", QStringLiteral("Failed to update view config (status 204)"))},
                        [this] {
                            return updateViewConfig(*service, QStringLiteral("s1"), QStringLiteral("a1"),
                                                    viewConfig(2, 1));
                        });
    EXPECT_EQ(lastBody(), json::parse(R"({"view_config":{"widget_size":2,"widget_rows":1}})"));

    serve("PUT", QStringLiteral("/api/scenes/:id/assets/reorder"), 200, "");
    // The ids go in as b, a and must come out so: JSON arrays compare in order, and the order of
    // the updates is the new arrangement.
    finish(reorderAssets(*service, QStringLiteral("s1"),
                         {{QStringLiteral("b"), viewConfig(1, 1)}, {QStringLiteral("a"), viewConfig(4, 2)}}));
    EXPECT_EQ(lastBody(),
              json::parse(R"({"updates":[{"asset_id":"b","view_config":{"widget_size":1,"widget_rows":1}},
        {"asset_id":"a","view_config":{"widget_size":4,"widget_rows":2}}]})"));
    // An empty list still makes a request. The previous body held two updates, so seeing an empty
    // array proves that a new one was sent.
    finish(reorderAssets(*service, QStringLiteral("s1"), {}));
    EXPECT_EQ(lastBody(), json::parse(R"({"updates":[]})"));
    serve("PUT", QStringLiteral("/api/scenes/:id/assets/reorder"), 500, "");
    auto refused = finish(reorderAssets(*service, QStringLiteral("s1"), {}));
    EXPECT_TRUE(Failure::of(refused->error)
                    .isServerError(QStringLiteral("Failed to batch update view configs (status 500)")));
}

// Creation answers with a list of layers, from which the call picks one. A success whose list
// gives no layer is a value without a layer, not an error.
TEST_F(ArrangementCallsTest, LayerCreation) {
    // QString::arg replaces every %1, so arg(2) gives both the id "l2" and the sortOrder 2.
    const char* layer = R"({"id":"l%1","slug":"s","name":"N","detail":"d","kind":"custom","sortOrder":%1})";
    const std::string two = "{\"layers\":[" + QString::fromLatin1(layer).arg(1).toStdString() + "," +
                            QString::fromLatin1(layer).arg(2).toStdString() + "]}";
    // When layerId and error are both unset, the call is expected to succeed and report no layer.
    struct Case {
        int status;
        std::string body;
        std::optional<QString> layerId; // the result
        std::optional<QString> error;   // serverError text
    };
    // Both 200 and 201 are accepted. With l1 and l2 listed the result is l2, which is last and
    // also has the higher sortOrder. A 200 that is not JSON still succeeds, since the layer may
    // already exist on the server. A null "error" gives the fallback text with the status.
    const std::vector<Case> cases = {
        {200, two, QStringLiteral("l2"), std::nullopt},
        {201, two, QStringLiteral("l2"), std::nullopt},
        {200, R"({"layers":[]})", std::nullopt, std::nullopt},
        {200, R"({"layers":null})", std::nullopt, std::nullopt},
        {200, "not json", std::nullopt, std::nullopt},
        {400, R"({"error":"Name taken"})", std::nullopt, QStringLiteral("Name taken")},
        {400, R"({"error":""})", std::nullopt, QString()},
        {400, R"({"error":null})", std::nullopt, QStringLiteral("Couldn't create that layer (status 400)")},
        {500, "<html>", std::nullopt, QStringLiteral("Couldn't create that layer (status 500)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        serve("POST", QStringLiteral("/api/scenes/:id/layers"), c.status, c.body);
        auto outcome = finish(createLayer(*service, QStringLiteral("s1"), QStringLiteral("Drafts")));
        // A failed call has no value to look at, so the loop moves on before the value checks.
        if (c.error) {
            EXPECT_TRUE(Failure::of(outcome->error).isServerError(*c.error))
                << describeError(outcome->error).toStdString();
            continue;
        }
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        // Two optionals are nested: the outer one says that the call succeeded, the inner one
        // whether a layer was found. The inner one is reduced to its id so that it can be compared
        // with the expected id.
        EXPECT_EQ(outcome->value->has_value() ? std::optional((*outcome->value)->id) : std::nullopt,
                  c.layerId);
    }
    EXPECT_EQ(lastBody(), json::parse(R"({"name":"Drafts"})"));
}

// Having no layer is sent as an explicit null. Leaving the key out would not tell the server to
// clear the layer.
TEST_F(ArrangementCallsTest, LayerMovesSendNullWithoutALayer) {
    // The answer mixes layer_slug with layerId, and both must be read. Its missing third member
    // stays unset.
    serve("POST", QStringLiteral("/api/scenes/:id/assets/:asset/layer"), 200,
          R"({"layer_slug":"public","layerId":"l1"})");
    auto moved = finish(setAssetLayer(*service, QStringLiteral("s1"), QStringLiteral("a1"), std::nullopt));
    ASSERT_TRUE(moved->value);
    EXPECT_EQ(lastBody(), json::parse(R"({"layer":null})"));
    EXPECT_EQ(moved->value->layerSlug, QStringLiteral("public"));
    EXPECT_EQ(moved->value->layerId, QStringLiteral("l1"));
    EXPECT_FALSE(moved->value->layerValue);

    // An array where an object is expected does not fail the call: the move counts as done and the
    // three members stay unset.
    serve("POST", QStringLiteral("/api/scenes/:id/assets/:asset/layer"), 200, "[]");
    auto unreadable =
        finish(setAssetLayer(*service, QStringLiteral("s1"), QStringLiteral("a1"), QStringLiteral("public")));
    ASSERT_TRUE(unreadable->value);
    EXPECT_FALSE(unreadable->value->layerSlug || unreadable->value->layerId || unreadable->value->layerValue);
    EXPECT_EQ(lastBody(), json::parse(R"({"layer":"public"})"));

    // Moving a job follows the same null rule but reads nothing back, so an empty 200 is enough.
    checkStatuses<void>(
        "POST", QStringLiteral("/api/jobs/:id/layer"),
        {ok(200, ""), serverError(404, "", QStringLiteral("Failed to move job (status 404)"))},
        [this] { return setJobLayer(*service, QStringLiteral("j1"), std::nullopt); });
    EXPECT_EQ(lastBody(), json::parse(R"({"layer":null})"));
}

TEST_F(ArrangementCallsTest, FieldOptionsUseExactKeys) {
    // A missing "options" key is a decoding error, while an empty object under it is a valid
    // answer with no fields.
    checkStatuses<std::map<QString, std::vector<model::SelectOption>>>(
        "GET", QStringLiteral("/api/scenes/:id/assets/:asset/field-options"),
        {ok(200, R"({"options":{}})"), undecodable(200, R"({"opts":{}})"),
         serverError(403, "", QStringLiteral("Failed to load this cell's settings (status 403)"))},
        [this] { return fetchFieldOptions(*service, QStringLiteral("s1"), QStringLiteral("a1")); });
    // The keys inside "options" are field names, that is data, so calendar_id must come back
    // unchanged and not be turned into calendarId.
    serve("GET", QStringLiteral("/api/scenes/:id/assets/:asset/field-options"), 200,
          R"({"options":{"calendar_id":[{"value":"c1","label":"Work"}]}})");
    auto outcome = finish(fetchFieldOptions(*service, QStringLiteral("s1"), QStringLiteral("a1")));
    ASSERT_TRUE(outcome->value);
    // The count is asserted first because at() throws on a missing key.
    ASSERT_EQ(outcome->value->count(QStringLiteral("calendar_id")), 1u);
    EXPECT_EQ(outcome->value->at(QStringLiteral("calendar_id"))[0].label, QStringLiteral("Work"));
}

TEST_F(ArrangementCallsTest, OwnerTransferAndCopy) {
    // Success needs exactly 200; a 201 is reported with the fixed text and its status.
    checkStatuses<void>(
        "POST", QStringLiteral("/api/scenes/:id/assets/:asset/move-owner"),
        {ok(200, ""), serverError(201, "", QStringLiteral("Failed to move asset ownership (status 201)"))},
        [this] {
            return moveAssetOwner(*service, QStringLiteral("s1"), QStringLiteral("a1"), QStringLiteral("s2"));
        });
    EXPECT_EQ(lastBody(), json::parse(R"({"scene_owner_id":"s2"})"));

    // Exactly one of id and error is set in a row, and error decides which check runs.
    struct Case {
        int status;
        std::string body;
        AssetTransferMode mode;
        std::optional<QString> id;
        std::optional<QString> error;
    };
    // A copy takes the new id from asset_id, here a9. For a move, an answer with assetId or with a
    // number under asset_id is not usable, so the result is the id that was sent, a1. The failure
    // text names the mode and leaves out the server's "no".
    const std::vector<Case> cases = {
        {200, R"({"asset_id":"a9"})", AssetTransferMode::copy, QStringLiteral("a9"), std::nullopt},
        {200, R"({"assetId":"a9"})", AssetTransferMode::move, QStringLiteral("a1"), std::nullopt},
        {200, R"({"asset_id":9})", AssetTransferMode::move, QStringLiteral("a1"), std::nullopt},
        {403, R"({"error":"no"})", AssetTransferMode::copy, std::nullopt,
         QStringLiteral("Failed to copy asset (status 403)")},
        {500, "", AssetTransferMode::move, std::nullopt, QStringLiteral("Failed to move asset (status 500)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        serve("POST", QStringLiteral("/api/scenes/:id/assets/:asset/transfer"), c.status, c.body);
        auto outcome = finish(transferAsset(*service, QStringLiteral("s1"), QStringLiteral("a1"),
                                            QStringLiteral("s2"), c.mode));
        if (c.error) {
            EXPECT_TRUE(Failure::of(outcome->error).isServerError(*c.error))
                << describeError(outcome->error).toStdString();
        } else {
            // The whole optional is compared, so an unexpected error shows up as a mismatch and an
            // empty value is never dereferenced.
            EXPECT_EQ(outcome->value, c.id);
        }
        // The body is checked after refused calls too, since the request does not depend on the
        // answer. The view configuration is asked for in both modes.
        const std::string mode = c.mode == AssetTransferMode::copy ? "copy" : "move";
        EXPECT_EQ(lastBody(), json::parse(R"({"target_scene_id":"s2","mode":")" + mode +
                                          R"(","include_view_config":true})"));
    }

    // The scene in the answer is required: {} on a 200 is a decoding error, and a 201 is refused
    // although it carries a readable scene.
    checkStatuses<model::TKScene>(
        "POST", QStringLiteral("/api/scenes/:id/copy"),
        {ok(200, kScene), undecodable(200, "{}"),
         serverError(201, kScene, QStringLiteral("Failed to copy scene (status 201)"))},
        [this] { return copyScene(*service, QStringLiteral("s1"), QStringLiteral("w1")); });
    // Without a name the key is left out; the call below passes one and the key appears.
    EXPECT_EQ(lastBody(), json::parse(R"({"target_world_id":"w1"})"));
    serve("POST", QStringLiteral("/api/scenes/:id/copy"), 200, kScene);
    auto copied =
        finish(copyScene(*service, QStringLiteral("s1"), QStringLiteral("w1"), QStringLiteral("Copy")));
    ASSERT_TRUE(copied->value);
    EXPECT_EQ(copied->value->id, QStringLiteral("s2"));
    EXPECT_EQ(lastBody(), json::parse(R"({"target_world_id":"w1","name":"Copy"})"));
}

} // namespace
} // namespace tarvik::api::test
