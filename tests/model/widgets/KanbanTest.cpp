/*
 * Pins two levels of strictness in reading a kanban board. A wrong type in the board's own fields,
 * a missing column key or a bad column colour fails the whole payload, while a bad label, count or
 * item list falls back to a default. The later tests cover ids taken from other fields, and
 * defaults that are written out and must read back equal.
 */
#include "PayloadTesting.h"

#include "model/widgets/KanbanWidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

KanbanColumn column(const char* json) {
    return decodeJSON<KanbanWidgetData>(std::string(R"({"columns":[)") + json + "]}").columns.at(0);
}

TEST(KanbanWidgetData, BoardIsStrict) {
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"type":"kanban","columns":[]})", true},
        {R"({"type":"kanban"})", false},
        {R"({"columns":{}})", false},
        {R"({"columns":[{"label":"no key"}]})", false},
        {R"({"columns":[{"key":"a","color":3}]})", false},
        {R"({"columns":[],"title":1})", false},
        {R"({"columns":[],"url":true})", false},
        {R"({"columns":[],"group_by":2})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<KanbanWidgetData>(c.json), c.ok) << c.json;
}

TEST(KanbanColumn, FallsBackBelowTheBoard) {
    // The key is the one required field and stands in for both id and label.
    const auto bare = column(R"({"key":"todo"})");
    EXPECT_EQ(bare.id, QStringLiteral("todo"));
    EXPECT_EQ(bare.label, QStringLiteral("todo"));
    EXPECT_FALSE(bare.color);
    EXPECT_EQ(bare.count, 0);
    EXPECT_TRUE(bare.items.empty());

    // The count is read on its own and never derived from the items: in the first row the text "4"
    // gives 0 although one item decodes, and 2.5 gives 0, not 2. Items stand or fall together: the
    // "Doing" row has two good items around one without a title and ends with 0, not 2.
    struct Case {
        const char* json;
        qint64 count;
        std::size_t items;
        const char* label;
    } cases[] = {
        {R"({"key":"k","count":"4","items":[{"title":"a"}]})", 0, 1, "k"},
        {R"({"key":"k","count":2.5,"label":7})", 0, 0, "k"},
        {R"({"key":"k","count":9,"label":null})", 9, 0, "k"},
        {R"({"key":"k","label":"Doing","items":[{"title":"a"},{"subtitle":"no title"},{"title":"c"}]})", 0, 0,
         "Doing"},
        {R"({"key":"k","items":[{"title":"a","badge":{}}]})", 0, 0, "k"},
        {R"({"key":"k","items":[{"title":"a","id":3}]})", 0, 0, "k"},
        {R"({"key":"k","items":"none"})", 0, 0, "k"},
    };
    for (const auto& c : cases) {
        const auto col = column(c.json);
        EXPECT_EQ(col.count, c.count) << c.json;
        EXPECT_EQ(col.items.size(), c.items) << c.json;
        EXPECT_EQ(col.label, QString::fromUtf8(c.label)) << c.json;
    }
}

TEST(KanbanItem, IdFallsBackToTitle) {
    // An empty id counts as missing, so the first two items both become "Ship". Ids within a
    // column can therefore repeat.
    const auto col =
        column(R"({"key":"k","items":[{"title":"Ship","id":""},{"title":"Ship"},{"title":"X","id":"x1"}]})");
    ASSERT_EQ(col.items.size(), 3u);
    EXPECT_EQ(col.items[0].id(), QStringLiteral("Ship"));
    EXPECT_EQ(col.items[1].id(), QStringLiteral("Ship"));
    EXPECT_EQ(col.items[2].id(), QStringLiteral("x1"));
}

TEST(KanbanWidgetData, WritesDefaultsBackAndReadsBackEqual) {
    const auto d = decodeJSON<KanbanWidgetData>(
        R"({"type":"kanban","title":"Board","group_by":"status","columns":[{"key":"todo","items":[{"title":"A","badge":{"text":"b"}}]},{"key":"todo","color":"F00"}]})");
    const auto col = encodeObject(d).at("columns").as_array()[0].as_object();
    // Label and count are written although the payload gave neither, while the absent colour is
    // left out. The id is not written, as it comes from the key again on reading.
    EXPECT_EQ(keysOf(col), (std::vector<std::string>{"key", "label", "count", "items"}));
    EXPECT_EQ(col.at("label").as_string(), "todo");
    EXPECT_EQ(col.at("count").as_int64(), 0);
    EXPECT_EQ(encodeObject(d).at("group_by").as_string(), "status");
    EXPECT_EQ(d.columns[0].id, d.columns[1].id); // same key, same identity
    EXPECT_EQ(roundTrip(d), d);
    // Encoder and decoder must agree on key spelling as a pair, so the plain pair is checked as
    // well.
    EXPECT_EQ(plainJSONDecoder().decode<KanbanWidgetData>(plainJSONEncoder().encode(d)), d);
}

} // namespace
