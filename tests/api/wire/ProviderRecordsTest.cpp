// The provider catalogue, permission, browse and credential-request records.
#include "api/wire/ProviderRecords.h"
#include "api/wire/CredentialRequestDescription.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

namespace tarvik::api {
namespace {

namespace json = boost::json;

// Runs provider records through the shared decoder and compares the results with expected values
// or with the error thrown. The read helper decodes one text into a record, and fails wraps it to
// turn a DecodingError into a bool that tables can use. Writing is checked with the plain encoder
// against parsed JSON, and the credential request is read with the plain decoder, whose keys are
// matched as spelled. The tests share no state and can run in any order.
template <class T> T read(const char* text) {
    return model::sharedJSONDecoder().decode<T>(QByteArray(text));
}
// Catches DecodingError alone, so any other exception still reaches the test and fails it. An
// instance such as fails<Provider> converts to the function pointer that a case table stores.
template <class T> bool fails(const char* text) {
    try {
        read<T>(text);
        return false;
    } catch (const model::DecodingError&) {
        return true;
    }
}

TEST(ProviderRecordsTest, SnakeCaseKeysReadLikeCamelCase) {
    const auto snake = read<Provider>(R"({"id":"p","name":"P","icon":"i","color":"#000","logo_url":"L",
        "requires_connection":true,"connected":true,"supports_multiple_connections":false,"asset_types":[],
        "add_action":{"kind":"create","asset_type":"p/note"}})");
    const auto camel = read<Provider>(R"({"id":"p","name":"P","icon":"i","color":"#000","logoUrl":"L",
        "requiresConnection":true,"connected":true,"supportsMultipleConnections":false,"assetTypes":[],
        "addAction":{"kind":"create","assetType":"p/note"}})");
    EXPECT_EQ(snake, camel);
    // Equality would also hold if both spellings had lost the same optional value, so the values
    // themselves are checked too.
    EXPECT_EQ(snake.logoUrl, QStringLiteral("L"));
    ASSERT_TRUE(snake.addAction);
    EXPECT_EQ(snake.addAction->assetType, QStringLiteral("p/note"));
}

TEST(ProviderRecordsTest, RequiredKeysAreNotDefaulted) {
    struct Case {
        const char* name;
        bool (*check)(const char*);
        const char* json;
    };
    // Each row has one fault. The defaults row sends "defaultSets", which is the member's name;
    // the key that is read is "default", so the required list counts as missing.
    const Case cases[] = {
        {"provider without assetTypes", fails<Provider>,
         R"({"id":"p","name":"P","icon":"i","color":"c","requiresConnection":false,"connected":false})"},
        {"provider without connected", fails<Provider>,
         R"({"id":"p","name":"P","icon":"i","color":"c","requiresConnection":false,"assetTypes":[]})"},
        {"set without optIn", fails<PermissionSet>,
         R"({"id":"s","label":"S","needsAdmin":false,"includes":[]})"},
        {"set without includes", fails<PermissionSet>,
         R"({"id":"s","label":"S","optIn":true,"needsAdmin":false})"},
        {"defaults under defaultSets", fails<ProviderPermissions>,
         R"({"choosable":true,"sets":[],"defaultSets":[]})"},
        {"item without name", fails<BrowsableItem>, R"({"id":"i"})"},
        {"metadata with a number", fails<BrowsableItem>, R"({"id":"i","name":"I","metadata":{"n":1}})"},
        {"optional boolean as a number", fails<BrowseResponse>, R"({"items":[],"needsConnection":1})"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(c.json)) << c.name;

    // The counterpart of the defaults row above: an empty list under the right key is accepted, so
    // that row fails for its key and not for being empty.
    const auto permissions = read<ProviderPermissions>(R"({"choosable":false,"sets":[],"default":[]})");
    EXPECT_TRUE(permissions.defaultSets.empty());
    const auto item = read<BrowsableItem>(R"({"id":"i","name":"I","metadata":{"due_date":"today"}})");
    ASSERT_TRUE(item.metadata);
    EXPECT_EQ(item.metadata->at(QStringLiteral("due_date")), QStringLiteral("today")); // keys stay as sent
}

TEST(ProviderRecordsTest, CellDisplayEquality) {
    const CellDisplay none;
    // The subtitle here holds a value, an empty string, which must stay distinct from no subtitle.
    const CellDisplay emptySubtitle{QString(), std::nullopt};
    EXPECT_EQ(none, CellDisplay{});
    EXPECT_NE(none, emptySubtitle);
    const CellDisplay withAccessory{std::nullopt,
                                    CellAccessory{QStringLiteral("odds"), QStringLiteral("odds")}};
    EXPECT_NE(none, withAccessory);
    // Unequal values may legally share a hash, but this test asks for more: the hash has to tell
    // an absent subtitle from an empty one.
    EXPECT_NE(std::hash<CellDisplay>{}(none), std::hash<CellDisplay>{}(emptySubtitle));
}

TEST(ProviderRecordsTest, WritingLeavesOutAbsentOptionals) {
    // Only the four texts are set. The two flags and the list are still written, as false and [],
    // while unset optionals give no key at all, not even null.
    Provider p;
    p.id = QStringLiteral("p");
    p.name = QStringLiteral("P");
    p.icon = QStringLiteral("i");
    p.color = QStringLiteral("c");
    const json::value written = model::plainJSONEncoder().encodeValue(p);
    EXPECT_EQ(written, json::parse(R"({"id":"p","name":"P","icon":"i","color":"c","requiresConnection":false,
        "connected":false,"assetTypes":[]})"));

    // The member defaultSets is written as "default", and reading that same text back gives an
    // equal record.
    const ProviderPermissions permissions{true, {}, {QStringLiteral("read")}};
    EXPECT_EQ(model::plainJSONEncoder().encodeValue(permissions),
              json::parse(R"({"choosable":true,"sets":[],"default":["read"]})"));
    EXPECT_EQ(read<ProviderPermissions>(R"({"choosable":true,"sets":[],"default":["read"]})"), permissions);
}

TEST(CredentialRequestDescriptionTest, ExactKeysAndTheDefaultValue) {
    // The two fields differ in the key of their preset value: "default" is read, while
    // "defaultValue" is passed over without an error and leaves the member empty.
    const char* text = R"({"status":"pending","scene":{"id":"s","name":"S"},"forms":[{"kind":"api_key",
        "title":"Key","fields":[{"key":"token","label":"Token","hidden":true,"required":true,"default":"abc"},
        {"key":"region","label":"Region","hidden":false,"required":false,"defaultValue":"eu"}]}]})";
    const auto d = model::plainJSONDecoder().decode<CredentialRequestDescription>(QByteArray(text));
    ASSERT_EQ(d.forms.size(), 1u);
    ASSERT_EQ(d.forms[0].fields.size(), 2u);
    EXPECT_EQ(d.forms[0].fields[0].defaultValue, QStringLiteral("abc"));
    EXPECT_FALSE(d.forms[0].fields[1].defaultValue.has_value());
    ASSERT_TRUE(d.scene);
    EXPECT_EQ(d.scene->name, QStringLiteral("S"));
    // A status alone is not a request: decoding throws instead of returning a record with no
    // forms.
    EXPECT_THROW(
        model::plainJSONDecoder().decode<CredentialRequestDescription>(QByteArray(R"({"status":"x"})")),
        model::DecodingError);
}

} // namespace
} // namespace tarvik::api
