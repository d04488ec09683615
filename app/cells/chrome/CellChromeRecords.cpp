/*
 * Turns untyped messages from a page into typed toolbar items, keyboard fields and grab
 * rectangles, and the cell's own actions into the same toolbar items. Helpers read one key at a
 * time and return nothing for a missing or wrongly typed value; each parser then decides whether
 * that drops the entry, keeps a default or is passed on. Nothing is kept between calls.
 */
#include "cells/chrome/CellChromeRecords.h"

#include "model/coding/CodingJSON.h"
#include "model/workspace/TextUnits.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// Both limits count entries read, not results, so a rejected entry still uses up a place.
constexpr std::size_t maxToolbarEntries = 8;
constexpr std::size_t maxGrabRegions = 40;

// The payload as an array whose every element is an object; else null.
const boost::json::array* arrayOfObjects(const std::optional<model::AnyCodable>& payload) {
    if (!payload)
        return nullptr;
    const auto* array = payload->json().if_array();
    if (!array)
        return nullptr;
    // One element of another type rejects the whole array, even when it lies beyond the entry
    // limit. The pointer returned points into the payload, which must outlive its use.
    for (const auto& element : *array)
        if (!element.is_object())
            return nullptr;
    return array;
}

std::optional<QString> textAt(const boost::json::object& object, const char* key) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool isTrimmedSpace(QChar c) {
    // A no-break space is in this category as well; a line feed is a control character and is not.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Spaces and tabs off both ends; line breaks stay.
QString trimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmedSpace(text.at(start)))
        ++start;
    while (end > start && isTrimmedSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

std::optional<double> numberAt(const boost::json::object& object, const char* key) {
    const auto* value = object.if_contains(key);
    if (!value)
        return std::nullopt;
    // Boost.JSON keeps integers apart from doubles, so with this test alone a coordinate such as 5
    // would be lost.
    if (value->is_double())
        return value->get_double();
    if (value->is_int64())
        return double(value->get_int64());
    if (value->is_uint64())
        return double(value->get_uint64());
    return std::nullopt;
}

} // namespace

QString CellToolbarItem::id() const {
    // The prefix keeps a page item and a cell action with the same action id apart.
    return (source == Source::page ? u"page:"_s : u"cell:"_s) + actionId;
}

CellToolbarItem CellToolbarItem::fromAction(const model::CellToolbarAction& action) {
    CellToolbarItem item;
    item.source = Source::cell;
    item.actionId = action.id;
    item.title = action.title;
    item.icon = action.icon;
    item.confirm = action.confirm;
    item.destructive = action.destructive.value_or(false);
    return item;
}

std::vector<CellToolbarItem> parsePageToolbar(const std::optional<model::AnyCodable>& payload) {
    std::vector<CellToolbarItem> items;
    const auto* array = arrayOfObjects(payload);
    if (!array)
        return items;
    const std::size_t count = std::min(array->size(), maxToolbarEntries);
    // Of ten entries with a bad second one, eight are read and seven items come back.
    for (std::size_t i = 0; i < count; ++i)
        if (auto item = parsePageToolbarItem(model::AnyCodable((*array)[i])))
            items.push_back(std::move(*item));
    return items;
}

std::optional<CellToolbarItem> parsePageToolbarItem(const model::AnyCodable& entry) {
    const auto* object = entry.json().if_object();
    if (!object)
        return std::nullopt;
    const auto id = textAt(*object, "id");
    // Too long an id drops the entry; unlike the title it is never cut, so actionId is exactly
    // what the page sent.
    if (!id || id->isEmpty() || model::graphemeCount(*id) > 60)
        return std::nullopt;
    CellToolbarItem item;
    item.source = CellToolbarItem::Source::page;
    item.actionId = *id;
    // Stays as the title when the page sends none or just spaces.
    item.title = *id;
    if (const auto title = textAt(*object, "title")) {
        // Trimming first keeps leading spaces from using up the 80 characters.
        const QString trimmed = trimSpaces(*title);
        if (!trimmed.isEmpty())
            item.title = model::firstGraphemes(trimmed, 80);
    }
    if (const auto icon = textAt(*object, "icon"); icon && model::graphemeCount(*icon) <= 40)
        item.icon = *icon;
    if (const auto* disabled = object->if_contains("disabled"); disabled && disabled->is_bool())
        item.disabled = disabled->get_bool();
    // A missing key gives an empty optional, which never equals the text, so the flag is false.
    item.wantsClipboardText = textAt(*object, "wants") == u"clipboardText"_s;
    return item;
}

std::optional<QString> boundedField(const model::AnyCodable& object, const char* key, qsizetype maximum) {
    const auto* o = object.json().if_object();
    if (!o)
        return std::nullopt;
    const auto text = textAt(*o, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    return model::firstGraphemes(*text, maximum);
}

std::optional<LiveKeyboardField> parseKeyboardField(const std::optional<model::AnyCodable>& payload) {
    if (!payload || !payload->json().is_object())
        return std::nullopt;
    // The new id makes two parses of the same payload unequal; an object with no usable field
    // still gives a result.
    return LiveKeyboardField{QUuid::createUuid(), boundedField(*payload, "autocomplete", 60),
                             boundedField(*payload, "inputType", 30), boundedField(*payload, "label", 80)};
}

std::vector<QRectF> parseGrabRegions(const std::optional<model::AnyCodable>& payload) {
    std::vector<QRectF> rects;
    const auto* array = arrayOfObjects(payload);
    if (!array)
        return rects;
    const std::size_t count = std::min(array->size(), maxGrabRegions);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& object = (*array)[i].get_object();
        const auto x = numberAt(object, "x");
        const auto y = numberAt(object, "y");
        const auto w = numberAt(object, "w");
        const auto h = numberAt(object, "h");
        // An incomplete rectangle is skipped and the others are kept.
        if (!x || !y || !w || !h)
            continue;
        if (!(*w > 0) || !(*h > 0)) // NaN fails both
            continue;
        rects.emplace_back(*x, *y, *w, *h);
    }
    return rects;
}

} // namespace tarvik::cells
