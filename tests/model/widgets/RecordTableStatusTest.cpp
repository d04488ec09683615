/*
 * Pins down how record, table and status payloads are read from JSON and written back. Records and
 * tables are strict: a missing required key or a value of the wrong kind fails the whole read.
 * Status payloads instead fall back field by field. Most tests decode a literal, look at the
 * fields, then encode again and compare keys or whole values, so a change in either direction
 * shows up. The case tables print the offending JSON when a row fails.
 */
#include "PayloadTesting.h"

#include "model/widgets/RecordWidgetData.h"
#include "model/widgets/StatusWidgetData.h"
#include "model/widgets/TableWidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

TEST(RecordWidgetData, EveryFieldIsOptionalButWrongKindsFail) {
    // The "type" key is accepted but not kept: the value equals a default record, and encoding it
    // gives an object with no keys at all.
    const auto empty = decodeJSON<RecordWidgetData>(R"({"type":"record"})");
    EXPECT_EQ(empty, RecordWidgetData{});
    EXPECT_TRUE(encodeObject(empty).empty());

    // The rows with false lack a required key inside a list entry or badge, or hold a wrong kind.
    // The two with true show that null in an optional field reads like an absent key.
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"highlights":[{"label":"L"}]})", false},
        {R"({"items":[{"subtitle":"s"}]})", false},
        {R"({"footer":[{"value":"v"}]})", false},
        {R"({"highlights":{}})", false},
        {R"({"badge":{"color":"F00"}})", false},
        {R"({"pairs":[{"value":"v"}]})", false},
        {R"({"footer":[{"label":"L","value":"v","emphasized":"true"}]})", false},
        {R"({"footer":[{"label":"L","value":"v","emphasized":null}]})", true},
        {R"({"title":null,"subtitle":null,"items":null})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<RecordWidgetData>(c.json), c.ok) << c.json;
}

// An entry without an id gets one from its texts: label, colon and value for a highlight ("L:V"),
// title followed directly by subtitle for an item ("AB"), the label alone for a footer line. An
// explicit null id counts as absent, so two items titled "A" share the id "A"; ids made this way
// need not be unique.
TEST(RecordWidgetData, DerivedIds) {
    const auto d = decodeJSON<RecordWidgetData>(R"({
        "highlights":[{"label":"L","value":"V","trend_value":"+1"}],
        "items":[{"title":"A","subtitle":"B"},{"title":"A"},{"title":"A","id":null},{"title":"A","id":"given"}],
        "footer":[{"label":"Total","value":"3"}]})");
    EXPECT_EQ(d.highlights->at(0).id(), QStringLiteral("L:V"));
    EXPECT_EQ(d.highlights->at(0).trendValue(), QStringLiteral("+1"));
    EXPECT_EQ(d.items->at(0).id(), QStringLiteral("AB"));
    EXPECT_EQ(d.items->at(1).id(), QStringLiteral("A"));
    EXPECT_EQ(d.items->at(2).id(), QStringLiteral("A"));
    EXPECT_EQ(d.items->at(3).id(), QStringLiteral("given"));
    EXPECT_EQ(d.footer->at(0).id, QStringLiteral("Total"));

    // Highlight and footer ids are not written, so a reader has to derive them again from the same
    // texts. Item ids are written even when they were made up on reading.
    const auto o = encodeObject(d);
    EXPECT_FALSE(o.at("highlights").as_array()[0].as_object().contains("id"));
    EXPECT_FALSE(o.at("footer").as_array()[0].as_object().contains("id"));
    EXPECT_EQ(o.at("items").as_array()[0].as_object().at("id").as_string(), "AB"); // made ids are written
}

// Fills the nested lists too, so that the round trip compares their contents and not just the
// top-level fields.
TEST(RecordWidgetData, SnakeCaseKeysAndRoundTrip) {
    const auto d = decodeJSON<RecordWidgetData>(R"({"type":"record","title":"T","subtitle":"S","icon":"i",
        "avatar_url":"https://a","url":"https://r","badge":{"text":"b"},"items_title":"People",
        "highlights":[{"label":"L","value":"V","trend":"up","trend_value":"+1","color":"0F0","icon":"x"}],
        "pairs":[{"key":"k","value":"v"}],
        "items":[{"title":"A","detail":"d","avatar_url":"https://p","badge":{"text":"x"},"url":"u"}],
        "footer":[{"label":"F","value":"1","emphasized":true}],"unknown":"dropped"})");
    EXPECT_EQ(d.avatarUrl, QStringLiteral("https://a"));
    EXPECT_EQ(d.itemsTitle, QStringLiteral("People"));
    EXPECT_EQ(d.items->at(0).avatarUrl(), QStringLiteral("https://p"));
    const auto o = encodeObject(d);
    EXPECT_TRUE(o.contains("avatar_url"));
    EXPECT_TRUE(o.contains("items_title"));
    EXPECT_FALSE(o.contains("unknown"));
    EXPECT_EQ(roundTrip(d), d);
    // The plain coder pair has to agree with the shared one on this type: the same record must
    // survive both, snake case keys included.
    EXPECT_EQ(plainJSONDecoder().decode<RecordWidgetData>(plainJSONEncoder().encode(d)), d);
}

TEST(RecordWidgetData, CamelCaseSpellingsAreIgnoredLikeAnyUnlistedKey) {
    const auto d = decodeJSON<RecordWidgetData>(R"({"avatarUrl":"https://a","itemsTitle":"People",
        "highlights":[{"label":"L","value":"V","trendValue":"+1"}],
        "items":[{"title":"A","avatarUrl":"https://p"}]})");
    EXPECT_EQ(d.avatarUrl, std::nullopt);
    EXPECT_EQ(d.itemsTitle, std::nullopt);
    EXPECT_EQ(d.highlights->at(0).trendValue(), std::nullopt);
    EXPECT_EQ(d.items->at(0).avatarUrl(), std::nullopt);
    // Ignored keys are not read at all, so a value of the wrong kind there fails nothing.
    for (const char* json : {R"({"avatarUrl":5})", R"({"itemsTitle":[]})",
                             R"({"highlights":[{"label":"L","value":"V","trendValue":1}]})",
                             R"({"items":[{"title":"A","avatarUrl":{}}]})"})
        EXPECT_TRUE(decodes<RecordWidgetData>(json)) << json;
}

// Both headers and rows are required, though either may be empty. Their entries must be strings,
// so a number in a row or a null header fails the read, while null for the optional rowIds is
// accepted.
TEST(TableWidgetData, DecodingRules) {
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"type":"table","headers":[],"rows":[]})", true},
        {R"({"headers":[]})", false},
        {R"({"rows":[]})", false},
        {R"({"headers":[],"rows":[["a",1]]})", false},
        {R"({"headers":[null],"rows":[]})", false},
        {R"({"headers":[],"rows":[],"rowIds":null})", true},
        {R"({"headers":[],"rows":[],"rowIds":[1]})", false},
        {R"({"headers":[],"rows":[],"totalRows":"12"})", false},
        {R"({"headers":[],"rows":[],"totalRows":12})", true},
        {R"({"headers":[],"rows":[],"title":4})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<TableWidgetData>(c.json), c.ok) << c.json;
}

TEST(TableWidgetData, AllTenKeysSurviveARoundTrip) {
    // The rows hold one and three texts under two headers: row length is not checked against the
    // headers, nor is the number of rowIds or rowTargetAssetIds against the rows.
    const char* json = R"({"headers":["A","B"],"rows":[["1"],["2","3","4"]],"title":"T","totalRows":40,
        "sheetNames":["S1"],"url":"https://t","rowIds":["r1"],"rowTargetAssetIds":["a1","a2"],"rowLabels":["x"],"contentColumn":1})";
    const auto d = decodeJSON<TableWidgetData>(json);
    // Comparing with the parsed input shows that no key is lost, renamed or added; the order of
    // keys plays no part in comparing JSON objects.
    EXPECT_EQ(plainJSONEncoder().encodeValue(d), parseJSON(std::string_view(json)));
    EXPECT_EQ(roundTrip(d), d);
    const auto sparse = decodeJSON<TableWidgetData>(R"({"headers":[],"rows":[]})");
    // Absent optional fields leave no key behind, not even a null one. The vector comparison also
    // fixes the order, headers before rows.
    EXPECT_EQ(keysOf(encodeObject(sparse)), (std::vector<std::string>{"headers", "rows"}));
}

// A table's texts are held together; each reads back as written, and where rows and texts end is part
// of what the rows are.
TEST(TableWidgetData, RowsReadEachTextAsWritten) {
    const auto d =
        decodeJSON<TableWidgetData>(R"({"headers":["A"],"rows":[["", "é 😀"],[],["x","y","\u00e9\"z\""]]})");
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0].size(), 2u);
    // Qt treats a null and an empty QString as equal, so this checks that the text is empty, not
    // which of the two it is.
    EXPECT_EQ(d.rows[0].front(), QString());
    EXPECT_EQ(d.rows[0][1], QStringLiteral("é 😀"));
    EXPECT_TRUE(d.rows[1].empty());
    EXPECT_EQ(d.rows[2][2], QStringLiteral("é\"z\""));
    EXPECT_EQ(plainJSONEncoder().encodeValue(d.rows),
              parseJSON(std::string_view(R"([["","é 😀"],[],["x","y","é\"z\""]])")));
    // Rows built from QStrings must equal rows read from JSON and have the same hash, or the two
    // could not stand for each other as keys.
    const TextRows built{{QString(), QStringLiteral("é 😀")},
                         {},
                         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("é\"z\"")}};
    EXPECT_TRUE(d.rows == built);
    EXPECT_EQ(hashOf(d.rows), hashOf(built));

    // The same bytes in other rows or other texts are other rows.
    const auto rows = [](const char* json) { return decodeJSON<TableWidgetData>(json).rows; };
    // Each pair differs only in where texts or rows end: "ab" against "a" and "b", one row of two
    // texts against two rows of one, an empty row against no row, and an empty text against an
    // empty row. Comparing the joined text alone would call them equal.
    EXPECT_FALSE(rows(R"({"headers":[],"rows":[["ab"]]})") == rows(R"({"headers":[],"rows":[["a","b"]]})"));
    EXPECT_FALSE(rows(R"({"headers":[],"rows":[["a"],["b"]]})") ==
                 rows(R"({"headers":[],"rows":[["a","b"]]})"));
    EXPECT_FALSE(rows(R"({"headers":[],"rows":[[]]})") == rows(R"({"headers":[],"rows":[]})"));
    EXPECT_FALSE(rows(R"({"headers":[],"rows":[[""]]})") == rows(R"({"headers":[],"rows":[[]]})"));
    EXPECT_TRUE(TextRows().empty());

    // Canonically equivalent texts are equal rows with one hash, as the texts of other records are.
    const TextRows composed{{QStringLiteral("Caf\u00e9"), QStringLiteral("x")}};
    const TextRows decomposed{{QStringLiteral("Cafe\u0301"), QStringLiteral("x")}};
    EXPECT_TRUE(composed == decomposed);
    EXPECT_EQ(hashOf(composed), hashOf(decomposed));
    // The accent itself still counts: only the two spellings of the same accented letter are
    // equal.
    EXPECT_FALSE(composed == (TextRows{{QStringLiteral("Cafe"), QStringLiteral("x")}}));
}

// The state comes from the top-level key, then from the status object, then is "unknown". A text
// of spaces, tabs or an em space is passed over, but a lone newline is kept, and " up " keeps its
// spaces. For the message, the top-level key beats the nested one, and label beats title. A status
// object with a numeric state is dropped whole: its message "m" is lost too and detail gives "d".
TEST(StatusWidgetData, FallbacksNeverFail) {
    struct Case {
        const char* json;
        const char* state;
        const char* message;
    } cases[] = {
        {R"({})", "unknown", "No status"},
        {R"({"state":"healthy","message":"All good"})", "healthy", "All good"},
        {R"({"status":{"state":"live","message":"Up"}})", "live", "Up"},
        {R"({"status":"healthy"})", "unknown", "No status"},
        {R"({"status":"healthy","state":"down"})", "down", "No status"},
        {R"({"state":" \t ","status":{"state":"nested"}})", "nested", "No status"},
        {R"({"state":" up "})", " up ", "No status"},
        {R"({"state":"\n"})", "\n", "No status"},
        {"{\"state\":\"\xE2\x80\x83\",\"status\":{\"state\":\"em space is blank\"}}", "em space is blank",
         "No status"},
        {R"({"state":5})", "unknown", "No status"},
        {R"({"status":{"state":3,"message":"m"},"detail":"d"})", "unknown", "d"},
        {R"({"message":"","detail":"from detail"})", "unknown", "from detail"},
        {R"({"message":" ","label":"from label","title":"from title"})", "unknown", "from label"},
        {R"({"detail":7,"title":"from title"})", "unknown", "from title"},
        {R"({"message":"top","status":{"message":"nested"}})", "unknown", "top"},
    };
    for (const auto& c : cases) {
        const auto d = decodeJSON<StatusWidgetData>(c.json);
        EXPECT_EQ(d.state, QString::fromUtf8(c.state)) << c.json;
        EXPECT_EQ(d.message, QString::fromUtf8(c.message)) << c.json;
    }
}

// One bad entry drops the whole list: the entry with key "b" has no value, so the readable entry
// "a" goes with it. The state is unaffected.
TEST(StatusWidgetData, DetailsAndUrlAreDroppedWhenUnreadable) {
    const auto bad = decodeJSON<StatusWidgetData>(
        R"({"state":"ok","details":[{"key":"a","value":"1"},{"key":"b"}],"url":5})");
    EXPECT_FALSE(bad.details);
    EXPECT_FALSE(bad.url);
    // Input spelled with a nested status and a label is written back flat, as state and message,
    // and that flat form must read to an equal value.
    const auto good = decodeJSON<StatusWidgetData>(
        R"({"status":{"state":"expired"},"label":"Token expired","details":[{"key":"a","value":"1"}],"url":"https://s"})");
    ASSERT_TRUE(good.details);
    EXPECT_EQ(good.details->size(), 1u);
    const auto o = encodeObject(good);
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"state", "message", "details", "url"}));
    EXPECT_EQ(roundTrip(good), good);
    // The leniency covers fields only; a payload that is not an object still fails.
    EXPECT_FALSE(decodes<StatusWidgetData>("[]"));
}

} // namespace
