/*
 * Checks how an asset's view settings, scene layer records and preview data are read from JSON and
 * written back. Text is decoded and compared with expected fields or an expected failure, and
 * several tests encode the value and decode it again to see that nothing is lost. The shared
 * coders are set beside plain ones that convert no keys, so the view settings must cope with both
 * spellings themselves. The tests share no state.
 */
#include "../widgets/PayloadTesting.h"

#include "model/assets/AssetViewConfig.h"
#include "model/assets/PreviewData.h"
#include "model/assets/SceneLayer.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// An empty object is valid input: the fields left out take the values of a default-constructed
// config. On writing, the two sizes appear even at their default of 1, while unset optional fields
// are left out rather than written as null.
TEST(AssetViewConfig, DefaultsAndWrittenKeys) {
    const auto empty = decodeJSON<AssetViewConfig>("{}");
    EXPECT_EQ(empty, AssetViewConfig{});
    EXPECT_EQ(sharedJSONEncoder().encode(empty).toStdString(), R"({"widget_size":1,"widget_rows":1})");
    // The snake_case keys are written whichever encoder writes them.
    EXPECT_EQ(plainJSONEncoder().encode(empty).toStdString(), R"({"widget_size":1,"widget_rows":1})");
}

TEST(AssetViewConfig, CameraAloneMayFail) {
    struct Case {
        const char* json;
        bool ok;
        // Tells whether the camera survived; it is read only where ok is true. A camera of the
        // wrong shape is dropped and the size of 2 beside it kept, whereas a wrong type in another
        // field, such as the text "2" for the size, fails the whole config.
        bool camera;
    } cases[] = {
        {R"({"widgetSize":2,"camera3D":"front"})", true, false},
        {R"({"widgetSize":2,"camera3D":{"azimuth":"left"}})", true, false},
        {R"({"widget_size":2,"camera_3d":{"distance":4}})", true, true},
        {R"({"widgetSize":"2"})", false, false},
        {R"({"sortOrder":1.5})", false, false},
        {R"({"hideTitle":"yes"})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ASSERT_EQ(decodes<AssetViewConfig>(c.json), c.ok);
        if (c.ok) {
            const auto config = decodeJSON<AssetViewConfig>(c.json);
            EXPECT_EQ(config.widgetSize, 2);
            EXPECT_EQ(config.camera3D.has_value(), c.camera);
        }
    }
    // Camera numbers that are missing become 0, so a distance alone gives a complete camera.
    const auto camera = decodeJSON<Camera3DConfig>(R"({"distance":4})");
    EXPECT_EQ(camera, (Camera3DConfig{0, 0, 4, 0, 0, 0}));
}

TEST(AssetViewConfig, RoundTripKeepsTheCameraTarget) {
    AssetViewConfig config;
    config.widgetSize = 3;
    config.widgetRows = 2;
    config.sortOrder = 5;
    config.camera3D = Camera3DConfig{10, 20, 30, 1.0, 2.0, 3.0};
    config.hideTitle = true;
    config.interactive = false;
    EXPECT_EQ(roundTrip(config), config);
    // The plain coders convert no keys: what they write still reads back.
    EXPECT_EQ(plainJSONDecoder().decode<AssetViewConfig>(plainJSONEncoder().encode(config)), config);
    // Only targetZ is changed, to 3.5, so both equality and the hash must reach down into the
    // camera.
    auto moved = config;
    auto camera = *moved.camera3D;
    camera.targetZ = 3.5;
    moved.camera3D = camera;
    EXPECT_NE(moved, config);
    EXPECT_NE(std::hash<AssetViewConfig>{}(moved), std::hash<AssetViewConfig>{}(config));
}

TEST(AssetViewConfig, BothSpellingsReadWithoutKeyConversion) {
    // The server's camelCase spelling wins where both are present.
    EXPECT_EQ(plainJSONDecoder().decode<AssetViewConfig>(
                  std::string_view(R"({"widgetSize":4,"widget_size":3,"widgetRows":2})")),
              (AssetViewConfig{4, 2, {}, {}, {}, {}}));
}

TEST(SceneLayerInfo, KindFallsBackToCustom) {
    // Left open after the kind key; a case adds its raw JSON value, quotes included, and the
    // closing brace.
    const char* base = R"({"id":"l","slug":"s","name":"n","detail":"d","sortOrder":1,"kind":)";
    struct Case {
        const char* kind;
        std::optional<SceneLayerInfo::Kind> expected;
    } cases[] = {
        {R"("personal")", SceneLayerInfo::Kind::personal},
        {R"("public")", SceneLayerInfo::Kind::public_},
        {R"("custom")", SceneLayerInfo::Kind::custom},
        {R"("team")", SceneLayerInfo::Kind::custom},
        {R"(3)", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(base) + c.kind + "}";
        if (!c.expected) {
            EXPECT_FALSE(decodes<SceneLayerInfo>(json)) << json;
            continue;
        }
        const auto layer = decodeJSON<SceneLayerInfo>(json);
        EXPECT_EQ(layer.kind, *c.expected) << json;
        EXPECT_EQ(roundTrip(layer), layer);
    }
    EXPECT_FALSE(decodes<SceneLayerInfo>(R"({"id":"l","slug":"s","name":"n","detail":"d","kind":"public"})"));
    // The text lookup itself stays strict: "team" gives nothing here, and it is the layer's
    // decoding that turns it into custom.
    EXPECT_FALSE(enumFromText<SceneLayerInfo::Kind>(std::string_view("team")));
}

TEST(SceneLayerDestination, ValueIsOptional) {
    const auto d = decodeJSON<SceneLayerDestination>(
        R"({"value":null,"label":"Me","detail":"Private","kind":"personal"})");
    // Null reads as no value, and writing then drops the key altogether, leaving three keys in
    // this order.
    EXPECT_FALSE(d.value);
    EXPECT_EQ(keysOf(encodeObject(d)), (std::vector<std::string>{"label", "detail", "kind"}));
    EXPECT_FALSE(decodes<SceneLayerDestination>(R"({"label":"Me","detail":"d"})"));
}

TEST(PreviewData, StrictOptionalFields) {
    // A wrong type fails the whole preview, even one bad label in a list, while null counts as
    // absent.
    EXPECT_FALSE(decodes<PreviewData>(R"({"additions":"12"})"));
    EXPECT_FALSE(decodes<PreviewData>(R"({"labels":[1]})"));
    EXPECT_FALSE(decodeJSON<PreviewData>(R"({"additions":null})").additions);
    const auto p =
        decodeJSON<PreviewData>(R"({"title":"Fix","head":"fix","base":"main","additions":3,"deletions":1,
        "changed_files":2,"state":"open","draft":false,"mergeable":true,"merged":false,"review_status":"approved",
        "checks_status":"passing","body_preview":"b","labels":["bug"],"assignee":"ada","assignees":["ada"],"user":"bob",
        "comments":4,"html_url":"https://h","created_at":"2025-01-01","updated_at":"yesterday"})");
    EXPECT_EQ(p.changedFiles, 2);
    EXPECT_EQ(p.updatedAt, QStringLiteral("yesterday")); // provider texts, never parsed
    EXPECT_EQ(roundTrip(p), p);
}

} // namespace
