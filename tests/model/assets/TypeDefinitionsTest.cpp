/*
 * Pins down how the provider catalogue's definition types are read from JSON and written back:
 * which keys are required, which unknown values fall back to a default, and which input is
 * refused. Most tests decode a small literal, compare fields or the encoded text, and check that
 * the decoded value survives a round trip. The visibility rules of configuration fields are also
 * tested directly, with entered values and defaults supplied by the test.
 */
#include "../widgets/PayloadTesting.h"

#include "model/assets/ProviderDefinition.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

using K = ConfigFieldType::Kind;

// An unknown kind falls back to text, but a known kind with missing or mistyped parameters fails.
// Matching is exact: "Text" is unknown, so it becomes text and loses its placeholder, and
// "assetMulti" is unknown because the JSON spelling is "asset_multi". A kind that is absent or not
// a string fails too, as there is nothing to fall back from.
TEST(ConfigFieldType, KindsAndParameters) {
    struct Case {
        const char* json;
        // An empty optional means decoding must fail; the written text is then not looked at.
        std::optional<K> kind; // none: fails
        const char* written;
    } cases[] = {
        {R"({"kind":"text","placeholder":"Name"})", K::text, R"({"kind":"text","placeholder":"Name"})"},
        {R"({"kind":"Text","placeholder":"Name"})", K::text, R"({"kind":"text"})"},
        {R"({"kind":"assetMulti"})", K::text, R"({"kind":"text"})"},
        {R"({"kind":"select"})", std::nullopt, ""},
        {R"({"kind":"select","options":[]})", K::select, R"({"kind":"select","options":[]})"},
        {R"({"kind":"select","options":[{"value":"a"}]})", std::nullopt, ""},
        {R"({"kind":"asset","provider":"tarvik"})", std::nullopt, ""},
        {R"({"kind":"asset","provider":"tarvik","assetType":"note"})", K::asset,
         R"({"kind":"asset","provider":"tarvik","assetType":"note"})"},
        {R"({"kind":"asset_multi"})", K::assetMulti, R"({"kind":"asset_multi"})"},
        {R"({"kind":"number","min":1})", K::number, R"({"kind":"number","min":1})"},
        {R"({"kind":"number","min":"1"})", std::nullopt, ""},
        {R"({"kind":"view_select"})", K::viewSelect, R"({"kind":"view_select"})"},
        {R"({"kind":"provider_icon","symbol":"star"})", K::providerIcon, R"({"kind":"provider_icon"})"},
        {R"({"kind":"code","language":"python"})", K::code, R"({"kind":"code","language":"python"})"},
        {R"({"kind":"oauth","service":"drive"})", std::nullopt, ""},
        {R"({"kind":"oauth","provider":"google","service":"drive"})", K::oauth,
         R"({"kind":"oauth","provider":"google","service":"drive"})"},
        {R"({"kind":"header","title":"T","subtitle":"S"})", K::header,
         R"({"kind":"header","title":"T","subtitle":"S"})"},
        {R"({"kind":"icon"})", std::nullopt, ""},
        {R"({"kind":"icon","symbol":"star","color":"F00"})", K::icon,
         R"({"kind":"icon","symbol":"star","color":"F00"})"},
        {R"({"kind":"file","accept":".pdf"})", K::file, R"({"kind":"file","accept":".pdf"})"},
        {R"({"kind":"boolean","placeholder":"x"})", K::boolean, R"({"kind":"boolean"})"},
        {R"({"kind":3})", std::nullopt, ""},
        {R"({})", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (!c.kind) {
            EXPECT_FALSE(decodes<ConfigFieldType>(c.json));
            continue;
        }
        const auto t = decodeJSON<ConfigFieldType>(c.json);
        EXPECT_EQ(t.kind, *c.kind);
        // Compares exact text, so key order counts, and so does the dropping of parameters the
        // kind does not use, such as the symbol given to provider_icon.
        EXPECT_EQ(plainJSONEncoder().encode(t).toStdString(), c.written);
        // Starts from the decoded value, not the source text, so keys already dropped do not count
        // as a difference.
        EXPECT_EQ(roundTrip(t), t);
    }
}

// A bare string is refused as a type even when it names a valid kind; the object form with a kind
// key is needed. The second literal uses snake_case keys, while the visibility test below uses
// camelCase for the same ones, and both are accepted.
TEST(ConfigFieldDefinition, TypeMustBeAnObject) {
    EXPECT_FALSE(decodes<ConfigFieldDefinition>(R"({"id":"a","label":"A","type":"text"})"));
    const auto f = decodeJSON<ConfigFieldDefinition>(
        R"({"id":"a","label":"A","type":{"kind":"text"},"required":true,"default_value":"x","visible_when":{"field":"b","value":"on"}})");
    EXPECT_EQ(f.defaultValue, QStringLiteral("x"));
    ASSERT_TRUE(f.visibleWhen);
    EXPECT_EQ(roundTrip(f), f);
}

// An entered value wins over the default, but an empty string counts as nothing entered. So an
// empty entry with the default "advanced" shows the field, while "basic" with that same default
// hides it. The comparison is case-sensitive, which is why "Advanced" does not match.
TEST(VisibleWhen, ComparesEnteredValueElseDefault) {
    const VisibleWhen rule{QStringLiteral("mode"), QStringLiteral("advanced")};
    struct Case {
        std::optional<const char*> entered;
        std::optional<const char*> fallback;
        bool shown;
    } cases[] = {
        {"advanced", std::nullopt, true}, {"Advanced", "advanced", false},
        {"", "advanced", true},           {"", std::nullopt, false},
        {std::nullopt, "advanced", true}, {std::nullopt, std::nullopt, false},
        {"basic", "advanced", false},
    };
    // Keeps an empty string apart from no value, since the table tests both.
    auto text = [](std::optional<const char*> s) {
        return s ? std::optional(QString::fromUtf8(*s)) : std::nullopt;
    };
    for (const auto& c : cases)
        EXPECT_EQ(rule.isSatisfied(text(c.entered), text(c.fallback)), c.shown)
            << c.entered.value_or("(none)") << " / " << c.fallback.value_or("(none)");

    const auto fields = decodeJSON<std::vector<ConfigFieldDefinition>>(R"([
        {"id":"mode","label":"Mode","type":{"kind":"text"},"defaultValue":"advanced"},
        {"id":"depth","label":"Depth","type":{"kind":"number"},"visibleWhen":{"field":"mode","value":"advanced"}},
        {"id":"plain","label":"Plain","type":{"kind":"text"}}])");
    // Returns a present but empty string, so the rule has to fall back to the default of the field
    // it refers to. For "depth" that is the "advanced" default of "mode", found through the list
    // passed in.
    auto nothingEntered = [](const QString&) -> std::optional<QString> { return QString(); };
    EXPECT_TRUE(fields[1].isVisible(fields, nothingEntered));
    EXPECT_FALSE(
        fields[1].isVisible(fields, [](const QString&) { return std::optional(QStringLiteral("basic")); }));
    // A field without a rule is visible whatever has been entered.
    EXPECT_TRUE(fields[2].isVisible(fields, nothingEntered));
}

// Complete enough to decode as it stands, so a test can change or remove one key and know that key
// caused the result. Its name_plural also exercises the snake_case spelling.
const char* kProvider =
    R"({"id":"tarvik","name":"Tarvik","icon":"star","color":"F00","status":"active","authType":"none",
    "assetTypes":[{"id":"note","name":"Note","name_plural":"Notes","description":"d","icon":"doc","fields":[]}]})";

// Unknown text never fails these enumerations: a status becomes active and an authentication type
// becomes other. Case matters, so "Coming_Soon" reads as active and "OAuth" as other.
TEST(ProviderDefinition, EnumerationFallbacks) {
    struct Case {
        const char* status;
        const char* auth;
        ProviderDefinition::ProviderStatus expectedStatus;
        ProviderDefinition::AuthType expectedAuth;
    } cases[] = {
        {"coming_soon", "oauth", ProviderDefinition::ProviderStatus::coming_soon,
         ProviderDefinition::AuthType::oauth},
        {"Coming_Soon", "api_key", ProviderDefinition::ProviderStatus::active,
         ProviderDefinition::AuthType::api_key},
        {"beta", "OAuth", ProviderDefinition::ProviderStatus::active, ProviderDefinition::AuthType::other},
    };
    for (const auto& c : cases) {
        auto json = parseJSON(std::string_view(kProvider)).as_object();
        json["status"] = c.status;
        json["authType"] = c.auth;
        const auto p = sharedJSONDecoder().decode<ProviderDefinition>(boost::json::value(json));
        EXPECT_EQ(p.status, c.expectedStatus) << c.status;
        EXPECT_EQ(p.authType, c.expectedAuth) << c.auth;
    }
    const auto field = decodeJSON<AssetTypeField>(R"({"key":"k","label":"K","type":"datetime"})");
    EXPECT_EQ(field.type, AssetTypeField::FieldType::string);
    // The fallback is lossy: once "datetime" has been read as string, it is written back as
    // "string".
    EXPECT_EQ(encodeObject(field).at("type").as_string(), "string");
}

// A missing key is treated differently from an unknown value: without status or authType decoding
// throws, although an unrecognised text there would have been replaced by a default.
TEST(ProviderDefinition, RequiredKeysFailTheWholeList) {
    for (const char* drop : {"status", "authType"}) {
        auto provider = parseJSON(std::string_view(kProvider)).as_object();
        provider.erase(drop);
        // The valid provider comes first to show that one bad entry discards the whole list, not
        // just itself.
        boost::json::array list{parseJSON(std::string_view(kProvider)), provider};
        EXPECT_THROW(
            (void)sharedJSONDecoder().decode<std::vector<ProviderDefinition>>(boost::json::value(list)),
            DecodingError)
            << drop;
    }
    // These two literals lack namePlural and fields in turn; neither has a default.
    EXPECT_FALSE(
        decodes<AssetTypeDefinition>(R"({"id":"n","name":"N","description":"d","icon":"i","fields":[]})"));
    EXPECT_FALSE(decodes<AssetTypeDefinition>(
        R"({"id":"n","name":"N","namePlural":"Ns","description":"d","icon":"i"})"));

    const auto p = decodeJSON<ProviderDefinition>(kProvider);
    const auto& type = p.assetTypes.at(0);
    EXPECT_EQ(type.namePlural, QStringLiteral("Notes")); // snake_case form accepted
    // The fields key must be present but may be empty, while the optional parts below stay absent
    // when their key is missing and are not turned into empty values.
    EXPECT_TRUE(type.fields.empty());
    EXPECT_FALSE(type.configFields);
    EXPECT_FALSE(type.mcpTools);
    EXPECT_FALSE(type.crud);
    EXPECT_FALSE(type.views);
    EXPECT_EQ(roundTrip(p), p);
}

// Only the presence of a create block counts: edit and delete together do not allow creating, and
// "instant":false does not prevent it.
TEST(AssetTypeCRUD, CanCreateOnlyWithCreate) {
    EXPECT_FALSE(decodeJSON<AssetTypeCRUD>(R"({"edit":{},"delete":{"confirm":"Sure?"}})").canCreate());
    const auto crud = decodeJSON<AssetTypeCRUD>(
        R"({"create":{"method":"form","fields":[{"id":"a","label":"A","type":{"kind":"secret"}}],"instant":false}})");
    EXPECT_TRUE(crud.canCreate());
    EXPECT_EQ(roundTrip(crud), crud);
    // A create block holding just a service is refused, and the failure takes the whole value with
    // it instead of leaving create absent.
    EXPECT_FALSE(decodes<AssetTypeCRUD>(R"({"create":{"service":"x"}})"));
}

// Equality compares the label as well, so two fields with the same key can still differ. Code that
// wants to match fields by identity has to compare key.
TEST(AssetTypeField, SameKeyIsSameIdentityNotSameValue) {
    const auto a = decodeJSON<AssetTypeField>(R"({"key":"k","label":"One","type":"number"})");
    const auto b = decodeJSON<AssetTypeField>(R"({"key":"k","label":"Two","type":"number"})");
    EXPECT_EQ(a.key, b.key);
    EXPECT_NE(a, b);
}

} // namespace
