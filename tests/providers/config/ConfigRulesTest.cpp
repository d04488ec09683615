// The configuration editor's rules: visibility, live choices, the saved name and the conversions.
#include "providers/config/ConfigRules.h"

#include "model/coding/CodingJSON.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using namespace config;
using model::AnyCodable;
using model::AnyCodableMap;

QString q(const char* t) {
    return QString::fromUtf8(t);
}

model::ConfigFieldDefinition def(const char* id, Kind kind,
                                 std::optional<QString> defaultValue = std::nullopt) {
    model::ConfigFieldDefinition f;
    f.id = q(id);
    f.label = q(id);
    f.type.kind = kind;
    f.defaultValue = std::move(defaultValue);
    return f;
}

// Wraps a parsed value, so "5" becomes a number and not the text "5".
AnyCodable json(const char* text) {
    return AnyCodable(boost::json::parse(text));
}

std::vector<QString> ids(const Fields& fields) {
    std::vector<QString> out;
    for (const auto& f : fields)
        out.push_back(f.id);
    return out;
}

TEST(ConfigRulesTest, VisibilityReadsTextThenTheDefault) {
    auto mode = def("mode", Kind::select, q("chart"));
    mode.type.options = {{q("chart"), q("Chart")}, {q("table"), q("Table")}};
    auto flag = def("flag", Kind::boolean, q("true"));
    auto axis = def("axis", Kind::text);
    axis.visibleWhen = model::VisibleWhen{q("mode"), q("chart")};
    auto onFlag = def("onFlag", Kind::text);
    onFlag.visibleWhen = model::VisibleWhen{q("flag"), q("true")};
    auto ghost = def("ghost", Kind::text);
    // Names a field that is not in the list. There is no value or default to compare with, so
    // "ghost" is shown in none of the cases.
    ghost.visibleWhen = model::VisibleWhen{q("nobody"), q("x")};
    const Fields fields{mode, flag, axis, onFlag, ghost};
    struct Case {
        AnyCodableMap values;
        std::vector<QString> shown;
    } cases[] = {
        {{}, {q("mode"), q("flag"), q("axis"), q("onFlag")}},                               // defaults decide
        {{{q("mode"), AnyCodable(q("table"))}}, {q("mode"), q("flag"), q("onFlag")}},       // a stored text
        {{{q("mode"), AnyCodable(q(""))}}, {q("mode"), q("flag"), q("axis"), q("onFlag")}}, // "" is absent
        {{{q("mode"), json("5")}}, {q("mode"), q("flag"), q("axis"), q("onFlag")}},         // not text
        // A boolean never matches: only the field's default does.
        {{{q("flag"), AnyCodable(false)}}, {q("mode"), q("flag"), q("axis"), q("onFlag")}},
    };
    // With mode stored as "table", only "axis" drops out. An empty text or a number is passed
    // over, and the default "chart" keeps it shown.
    for (const auto& c : cases)
        EXPECT_EQ(ids(visibleFields(fields, c.values, {})), c.shown);

    auto text = def("text", Kind::text);
    // "mode" has a live entry with no choices, which still replaces its two declared ones. "text"
    // has a live choice, but its kind takes none.
    const LiveOptions live{{q("mode"), {}}, {q("text"), {{q("a"), q("A")}}}};
    const auto shown = visibleFields({mode, text}, {}, live);
    EXPECT_TRUE(shown[0].type.options.empty()); // the live list, even an empty one
    EXPECT_TRUE(shown[1].type.options.empty()); // only selects take live choices
}

TEST(ConfigRulesTest, TheNameThatIsSaved) {
    const Fields plain{def("url", Kind::url)};
    // The name is trimmed before it is compared: " Revenue " equals the current name and a blank
    // one is no name, so neither gives anything to save.
    EXPECT_EQ(nameToSave(plain, q("  Sales  "), q("Revenue")), q("Sales"));
    EXPECT_FALSE(nameToSave(plain, q(" Revenue "), q("Revenue")));
    EXPECT_FALSE(nameToSave(plain, q("  "), q("Revenue")));
    // A field with the id "name" switches the separate name off, even though "Sales" differs from
    // "Revenue".
    EXPECT_FALSE(nameToSave({def("name", Kind::text)}, q("Sales"), q("Revenue")));
}

TEST(ConfigRulesTest, Conversions) {
    const AnyCodable five = json("5"), half = json("2.5"), yes(true), word(q("hi")), empty(q("")),
                     mixed = json(R"(["a", 1, "b"])");
    EXPECT_EQ(textOf(&five), QString());
    EXPECT_EQ(textOf(&word), q("hi"));
    // A fraction is not cut down to 2; a number that is not whole reads as 0.
    EXPECT_EQ(integerOf(&half), 0);
    EXPECT_EQ(integerOf(&five), 5);
    EXPECT_TRUE(booleanOf(&yes));
    EXPECT_FALSE(booleanOf(&word));
    // An empty text counts as no choice and gives way to the default, and an empty default counts
    // as none.
    EXPECT_EQ(choiceOf(&empty, q("weekly")), q("weekly"));
    EXPECT_EQ(choiceOf(nullptr, q("")), std::nullopt);
    EXPECT_EQ(choiceOf(&word, q("weekly")), q("hi"));
    EXPECT_EQ(itemOf(&empty), q("")); // an empty item id is handed on as it is
    EXPECT_EQ(itemOf(&five), std::nullopt);
    // Entries that are not text are skipped and the others keep their order. A value that is no
    // list gives an empty one.
    EXPECT_EQ(listOf(&mixed), (QStringList{q("a"), q("b")}));
    EXPECT_TRUE(listOf(&word).isEmpty());

    auto select = def("s", Kind::select);
    select.type.options = {{q("a"), q("A")}};
    // "None" is offered only while no option has an empty value and the field has no default. Each
    // of the two is added in turn to show that it is enough to remove it.
    EXPECT_TRUE(offersNone(select));
    select.type.options.push_back({q(""), q("Any")});
    EXPECT_FALSE(offersNone(select));
    select.type.options.pop_back();
    select.defaultValue = q("a");
    EXPECT_FALSE(offersNone(select));

    model::ConfigFieldType range;
    range.min = 1;
    // The hint needs both ends; a minimum alone gives no text.
    EXPECT_TRUE(rangeHint(range).isEmpty());
    range.max = 10000;
    EXPECT_EQ(rangeHint(range), q("(1-10000)"));
    EXPECT_EQ(selectionText(0), q("No data sources selected"));
    EXPECT_EQ(selectionText(1), q("1 cell selected"));
    EXPECT_EQ(selectionText(2), q("2 cells selected"));
    EXPECT_EQ(firstDataSource({{q("input_assets"), json(R"(["c1", "c2"])")}}), q("c1"));
    // Only the very first entry counts. The number is not skipped in favour of "c2", as listOf()
    // would do.
    EXPECT_EQ(firstDataSource({{q("input_assets"), json(R"([3, "c2"])")}}), std::nullopt);
    EXPECT_EQ(firstDataSource({{q("input_assets"), json("[]")}}), std::nullopt);
    // The slash becomes a space and each word gets a capital.
    EXPECT_EQ(typeCaption(q("tarvik/note")), q("Tarvik Note"));
}

} // namespace
} // namespace tarvik::providers::testing
