/*
 * Tests the parsers that turn a page's untrusted JSON into toolbar items, a keyboard field and
 * grab rectangles. Bad input raises no error here: it is dropped, cut short or replaced, and the
 * cases pin down which of these happens. Two levels matter throughout: a list holding something
 * other than an object is refused whole, while an object with bad values costs only itself. The
 * small helpers build payloads just at and just past each limit.
 */
#include "cells/chrome/CellChromeRecords.h"

#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::cells;
using tarvik::model::AnyCodable;
using namespace Qt::Literals::StringLiterals;

namespace {

AnyCodable json(std::string_view text) {
    return AnyCodable(boost::json::parse(text));
}

// Uses entry as a printf pattern and fills its %d with the index: entries(2) gives [{"id":
// "a0"},{"id": "a1"}]. An entry longer than 63 characters would be cut off by the buffer and break
// the JSON.
std::string entries(int count, const std::string& entry = R"({"id": "a%d"})") {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, entry.c_str(), i);
        out += (i ? "," : "") + std::string(buffer);
    }
    return out + "]";
}

// Counts units, not UTF-16 code units: 60 of the family emoji below make a string of 480 code
// units.
QString repeated(const QString& unit, int count) {
    QString out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

// Serializing adds the quotes and any escapes, so the text can be placed in a payload as a JSON
// string.
std::string quoted(const QString& text) {
    return boost::json::serialize(boost::json::value(text.toStdString()));
}

} // namespace

TEST(PageToolbar, ReadsAtMostTheFirstEightEntries) {
    EXPECT_EQ(parsePageToolbar(json(entries(10))).size(), 8u);
    // A dropped entry among the first eight is not made up for by the ninth.
    auto withEmpty = entries(10);
    // Turns the third entry into {"id": ""}, which is dropped. Of a0 to a7 seven remain, and a7
    // being last shows that a8 did not move up.
    withEmpty.replace(withEmpty.find(R"("a2")"), 4, R"("")");
    const auto items = parsePageToolbar(json(withEmpty));
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items.back().actionId, u"a7"_s);
}

TEST(PageToolbar, AnythingButAnArrayOfObjectsGivesNoItems) {
    // The second payload holds a good entry beside the number 3, and even so nothing of it is
    // kept.
    for (const char* payload : {R"({"id": "a"})", R"([{"id": "a"}, 3])", R"("a")", "null"})
        EXPECT_TRUE(parsePageToolbar(json(payload)).empty()) << payload;
    EXPECT_TRUE(parsePageToolbar(std::nullopt).empty());
}

TEST(PageToolbar, EntryRules) {
    const QString emoji = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one character, 8 UTF-16 units
    struct Case {
        std::string entry;
        bool kept;
        QString title;
        std::optional<QString> icon;
        bool disabled = false;
        bool wants = false;
    };
    // Limits differ in effect: an id over 60 characters drops the entry, a title over 80 is cut,
    // and an icon over 40 is left out while the item stays. Trimming a title takes spaces, tabs
    // and no-break spaces but not a newline, and a title that ends up blank or is no string falls
    // back to the id.
    const Case cases[] = {
        {R"({"id": ")" + repeated(u"x"_s, 60).toStdString() + R"("})", true, repeated(u"x"_s, 60), {}},
        {R"({"id": ")" + repeated(u"x"_s, 61).toStdString() + R"("})", false, {}, {}},
        // Sixty characters of several code units each still fit.
        {R"({"id": )" + quoted(repeated(emoji, 60)) + "}", true, repeated(emoji, 60), {}},
        {R"({"id": 7})", false, {}, {}},
        {R"({"id": "a", "title": "   "})", true, u"a"_s, {}},
        {R"({"id": "a", "title": "\t Copy \u00a0"})", true, u"Copy"_s, {}},
        {R"({"id": "a", "title": "\n"})", true, u"\n"_s, {}},
        {R"({"id": "a", "title": )" + quoted(repeated(u"t"_s, 100)) + "}", true, repeated(u"t"_s, 80), {}},
        {R"({"id": "a", "title": 5})", true, u"a"_s, {}},
        {R"({"id": "a", "icon": ""})", true, u"a"_s, u""_s},
        {R"({"id": "a", "icon": )" + quoted(repeated(u"i"_s, 40)) + "}", true, u"a"_s, repeated(u"i"_s, 40)},
        {R"({"id": "a", "icon": )" + quoted(repeated(u"i"_s, 41)) + "}", true, u"a"_s, {}},
        {R"({"id": "a", "disabled": true})", true, u"a"_s, {}, true},
        {R"({"id": "a", "disabled": "true"})", true, u"a"_s, {}},
        {R"({"id": "a", "wants": "clipboardText"})", true, u"a"_s, {}, false, true},
        {R"({"id": "a", "wants": "ClipboardText"})", true, u"a"_s, {}},
        {R"({"id": "a", "wants": "clipboard"})", true, u"a"_s, {}},
    };
    for (const auto& c : cases) {
        const auto item = parsePageToolbarItem(json(c.entry));
        ASSERT_EQ(item.has_value(), c.kept) << c.entry;
        // Reached without an item only when the row expects none, so there is nothing further to
        // compare.
        if (!item)
            continue;
        EXPECT_EQ(item->source, CellToolbarItem::Source::page);
        EXPECT_EQ(item->title, c.title) << c.entry;
        EXPECT_EQ(item->icon, c.icon) << c.entry;
        EXPECT_EQ(item->disabled, c.disabled) << c.entry;
        EXPECT_EQ(item->wantsClipboardText, c.wants) << c.entry;
    }
}

TEST(PageToolbar, APageCannotAskForAConfirmationOrBeDestructive) {
    const auto item =
        parsePageToolbarItem(json(R"({"id": "wipe", "confirm": "Sure?", "destructive": true})"));
    ASSERT_TRUE(item);
    // Both keys are valid JSON of a plausible type, so it is the parser that ignores them and not
    // a failed conversion.
    EXPECT_FALSE(item->confirm);
    EXPECT_FALSE(item->destructive);
    EXPECT_EQ(item->id(), u"page:wipe"_s);
}

TEST(PageToolbar, CellAndPageItemsOfOneActionHaveDifferentIds) {
    const auto cell = CellToolbarItem::fromAction({u"run"_s, u"Run"_s, {}, {}, {}});
    const auto page = *parsePageToolbarItem(json(R"({"id": "run"})"));
    // Both carry the action "run"; the page's id has the prefix "page:", which keeps the two apart
    // in one toolbar.
    EXPECT_NE(cell.id(), page.id());
    EXPECT_FALSE(cell.destructive); // absent counts as not destructive
    EXPECT_TRUE(CellToolbarItem::fromAction({u"d"_s, u"D"_s, {}, {}, true}).destructive);
}

TEST(KeyboardField, Rules) {
    const auto field = parseKeyboardField(json(R"({"label": ")" + repeated(u"l"_s, 90).toStdString() +
                                               R"(", "inputType": "email", "autocomplete": ""})"));
    ASSERT_TRUE(field);
    // The 90 letters are cut to 80; the label is not refused for its length.
    EXPECT_EQ(field->label, repeated(u"l"_s, 80));
    EXPECT_EQ(field->inputType, u"email"_s);
    EXPECT_FALSE(field->autocomplete); // empty: absent
    EXPECT_FALSE(parseKeyboardField(json(R"({"label": ""})"))->label);
    const auto empty = parseKeyboardField(json("{}"));
    // An empty object is a field without details, unlike the payloads below, which give no field
    // at all.
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->label || empty->inputType || empty->autocomplete);
    for (const char* payload : {R"("field")", "[]", "null"})
        EXPECT_FALSE(parseKeyboardField(json(payload))) << payload;
    EXPECT_FALSE(parseKeyboardField(std::nullopt));
    // Every parse is a new field.
    EXPECT_NE(parseKeyboardField(json("{}")), parseKeyboardField(json("{}")));
    // The last argument is the limit in characters: "abcdef" with 3 gives "abc".
    EXPECT_EQ(boundedField(json(R"({"k": "abcdef"})"), "k", 3), u"abc"_s);
}

TEST(GrabRegions, Rules) {
    // Fifty valid rectangles that differ in x; the list stops at 40.
    EXPECT_EQ(parseGrabRegions(json(entries(50, R"({"x": %d, "y": 0, "w": 1, "h": 1})"))).size(), 40u);
    // The first rectangle shows that a negative position is fine. The next four fall out for zero
    // width, missing height, negative width and a string as x, which leaves the first and the
    // last.
    const auto rects = parseGrabRegions(json(R"([
        {"x": -5, "y": 2.5, "w": 10, "h": 4},
        {"x": 0, "y": 0, "w": 0, "h": 4},
        {"x": 0, "y": 0, "w": 3},
        {"x": 0, "y": 0, "w": -1, "h": 4},
        {"x": "0", "y": 0, "w": 1, "h": 1},
        {"x": 1, "y": 1, "w": 2, "h": 2}])"));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], QRectF(-5, 2.5, 10, 4));
    EXPECT_EQ(rects[1], QRectF(1, 1, 2, 2));
    // A stray number refuses the whole list, though the rectangle before it is valid.
    EXPECT_TRUE(parseGrabRegions(json(R"([{"x": 1, "y": 1, "w": 2, "h": 2}, 1])")).empty());
}
