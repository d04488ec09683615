/*
 * Covers a key/value pair and the widget that holds a list of them. A pair on its own decodes
 * strictly, but the widget turns an unreadable list into an empty one and stays strict about its
 * title and url. Pairs take their id from the key, compare and hash by canonical text, and show
 * timestamps as an age counted from a time the caller passes in.
 */
#include "PayloadTesting.h"

#include "model/widgets/KeyValuePair.h"
#include "model/widgets/KeyValueWidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// Noon UTC, the point from which the ages below are counted.
const TKDate kNow = *parseISO8601(u"2025-03-01T12:00:00Z", false);

TEST(KeyValuePair, DecodingRules) {
    // Null is accepted for icon, type and color but not for value, and numbers or booleans are not
    // turned into text.
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"key":"Owner","value":"Ada"})", true},
        {R"({"key":"Owner","value":"Ada","icon":null,"type":null,"color":null})", true},
        {R"({"value":"Ada"})", false},
        {R"({"key":"Owner"})", false},
        {R"({"key":"Owner","value":3})", false},
        {R"({"key":"Owner","value":true})", false},
        {R"({"key":"Owner","value":null})", false},
        {R"({"key":5,"value":"x"})", false},
        {R"({"key":"Owner","value":"Ada","icon":1})", false},
        {R"({"key":"Owner","value":"Ada","color":false})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<KeyValuePair>(c.json), c.ok) << c.json;
}

TEST(KeyValuePair, IdIsTheKeyAndIsNeverWritten) {
    // The "id" member is there to be ignored: the pair's id must still be "Owner".
    const auto p = decodeJSON<KeyValuePair>(R"({"key":"Owner","value":"Ada","id":"other","color":"F00"})");
    EXPECT_EQ(p.id(), QStringLiteral("Owner"));
    const auto o = encodeObject(p);
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"key", "value", "color"}));
    EXPECT_EQ(roundTrip(p), p);

    // A pair made in code is the decoded one; each text set again leaves the others.
    KeyValuePair made(QStringLiteral("Owner"), QStringLiteral("Ada"));
    made.setColor(QStringLiteral("F00"));
    EXPECT_EQ(made, p);
    // Equal pairs must hash alike, or hashed containers would store them as two entries.
    EXPECT_EQ(std::hash<KeyValuePair>{}(made), std::hash<KeyValuePair>{}(p));
    // The id follows the key, so a pair filed under its id is no longer found there after this
    // call.
    made.setKey(QStringLiteral("Lead"));
    made.setIcon(QStringLiteral("person"));
    EXPECT_EQ(made.id(), QStringLiteral("Lead"));
    EXPECT_EQ(made.value(), QStringLiteral("Ada"));
    EXPECT_EQ(made.color(), QStringLiteral("F00"));
    EXPECT_EQ(made.icon(), QStringLiteral("person"));
    EXPECT_FALSE(made.type().has_value());
}

TEST(KeyValuePair, DisplayValue) {
    // A timestamp becomes an age when the type is unset, "timestamp" or "text"; "date" and the
    // upper-case spelling leave it as it is. Ages are cut to whole units: 10:00:00.123 is just
    // under two hours before noon and gives 1h. With the offset +02:00, 10:00 is 08:00 UTC and
    // gives 4h. A future time reads "now", and a date without a time stays as text.
    struct Case {
        const char* value;
        std::optional<const char*> type;
        const char* shown;
    } cases[] = {
        {"2025-03-01T10:00:00Z", std::nullopt, "2h ago"},
        {"2025-03-01T10:00:00Z", "timestamp", "2h ago"},
        {"2025-03-01T10:00:00Z", "text", "2h ago"},
        {"2025-03-01T10:00:00Z", "TIMESTAMP", "2025-03-01T10:00:00Z"},
        {"2025-03-01T10:00:00Z", "date", "2025-03-01T10:00:00Z"},
        {"2025-03-01T10:00:00.123Z", std::nullopt, "1h ago"},
        {"2025-03-01T10:00:00+02:00", std::nullopt, "4h ago"},
        {"2025-03-01", std::nullopt, "2025-03-01"},
        {"2025-03-02T10:00:00Z", std::nullopt, "now"},
        {"hello", std::nullopt, "hello"},
    };
    for (const auto& c : cases) {
        KeyValuePair p(QStringLiteral("k"), QString::fromUtf8(c.value));
        if (c.type)
            p.setType(QString::fromUtf8(*c.type));
        // Locale and time zone are passed explicitly, so the result does not depend on the
        // machine's settings.
        EXPECT_EQ(p.displayValue(kNow, QLocale::c(), QTimeZone::utc()), QString::fromUtf8(c.shown))
            << c.value;
    }
}

TEST(KeyValueWidgetData, PairsAreLenientTitleAndUrlAreNot) {
    // Only the third pair is bad, yet all three go, so a reader never gets a partial list. The
    // title survives.
    const auto bad = decodeJSON<KeyValueWidgetData>(
        R"({"type":"key_value","title":"T","pairs":[{"key":"a","value":"1"},{"key":"b","value":"2"},{"key":"c","value":3}]})");
    EXPECT_TRUE(bad.pairs.empty());
    EXPECT_EQ(bad.title, QStringLiteral("T"));

    for (const char* json : {R"({})", R"({"pairs":null})", R"({"pairs":"x"})", R"({"pairs":{}})"})
        EXPECT_TRUE(decodeJSON<KeyValueWidgetData>(json).pairs.empty()) << json;

    EXPECT_FALSE(decodes<KeyValueWidgetData>(R"({"pairs":[],"title":5})"));
    EXPECT_FALSE(decodes<KeyValueWidgetData>(R"({"pairs":[],"url":[]})"));
}

TEST(KeyValueWidgetData, RoundTripWritesPairsWithoutIdsAndNoAbsentKeys) {
    const auto d =
        decodeJSON<KeyValueWidgetData>(R"({"type":"key_value","pairs":[{"key":"a","value":"1"}]})");
    const auto o = encodeObject(d);
    // The payload's "type" is not written either, which leaves pairs as the single key.
    EXPECT_EQ(keysOf(o), std::vector<std::string>{"pairs"});
    EXPECT_FALSE(o.at("pairs").as_array()[0].as_object().contains("id"));
    EXPECT_EQ(roundTrip(d), d);
}

TEST(KeyValuePair, CanonicallyEquivalentTextsAreEqualAndHashAlike) {
    // C3 A9 is é as one code point; in the next text, CC 81 is a combining accent after a plain e.
    // A comparison unit by unit would tell them apart. The escaped quote after each sequence also
    // ends the hex escape, which would otherwise take in any hex digits that follow.
    const auto a = decodeJSON<KeyValuePair>("{\"key\":\"Caf\xC3\xA9\",\"value\":\"x\"}");
    const auto b = decodeJSON<KeyValuePair>("{\"key\":\"Cafe\xCC\x81\",\"value\":\"x\"}");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<KeyValuePair>{}(a), std::hash<KeyValuePair>{}(b));
}

} // namespace
