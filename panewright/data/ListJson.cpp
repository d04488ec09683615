/*
 * Converts the list records to and from JSON bytes with Boost.JSON. Reading parses the bytes into
 * one value tree, then a read specialisation per record type pulls out its keys through small
 * typed helpers, which give a value, give an empty optional or throw JsonError; nested records and
 * arrays go back through the same template. Writing mirrors this with one write overload per
 * record and put helpers that fill an object, which is then serialised. Both sides spell the key
 * names out separately, so a new field has to be added to each. No state is kept between calls.
 */
#include "ListJson.h"

#include <boost/json.hpp>

namespace json = boost::json;

namespace panewright {

namespace {

// The key follows the phrase in quotes, so the phrase has to lead up to it: key "title" with
// "missing key" gives missing key "title". Being noreturn lets optionalInteger end on this call
// without a return.
[[noreturn]] void fail(std::string_view key, std::string_view what) {
    throw JsonError(std::string(what) + " \"" + std::string(key) + "\"");
}

// The result refers into the value passed in, so the parsed tree has to outlive its use.
const json::object& asObject(const json::value& value, std::string_view what) {
    if (!value.is_object())
        throw JsonError(std::string(what) + " is not an object");
    return value.get_object();
}

// The value of a key, or null when the key is missing or holds null.
const json::value* present(const json::object& o, std::string_view key) {
    // if_contains gives a null pointer for a missing key instead of throwing, which lets both
    // kinds of absence fold into one result.
    const json::value* value = o.if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

QString text(const json::value& value, std::string_view key) {
    if (!value.is_string())
        fail(key, "expected a string for");
    const json::string& s = value.get_string();
    // The length is passed along so that a string with an embedded zero character is not cut
    // short.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An empty string counts as present here; a missing key and a null both throw.
QString requiredText(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        fail(key, "missing key");
    return text(*value, key);
}

// An empty string gives an optional that holds an empty text, not an empty optional; the records
// compare the two as different.
std::optional<QString> optionalText(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        return std::nullopt;
    return text(*value, key);
}

// Nothing is converted: 0, 1 or "true" in place of a boolean throws.
std::optional<bool> optionalBool(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        return std::nullopt;
    if (!value->is_bool())
        fail(key, "expected a boolean for");
    return value->get_bool();
}

// Goes by how Boost.JSON stores a parsed number: 5 is an int64 and passes, 5.0 is a double and
// throws, even though its value is whole.
std::optional<qint64> optionalInteger(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    // A number above the signed range is stored as uint64, so the bound is checked before the
    // cast: 9223372036854775808 throws instead of turning negative. The branch also takes unsigned
    // values that do fit.
    if (value->is_uint64() && value->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<qint64>(value->get_uint64());
    fail(key, "expected an integer for");
}

// Has no general body, so each record type needs its own specialisation. A specialisation has to
// stand before the first code that uses it, which is why badges, actions and pairs come before
// items, and items before the list.
template <class T> T read(const json::value& value);

// The key serves only the error for a non-array; an error inside an element names the element's
// own key. A null element is not skipped but throws as a non-object, and one bad element fails the
// whole array.
template <class T> std::vector<T> list(const json::value& value, std::string_view key) {
    if (!value.is_array())
        fail(key, "expected an array for");
    std::vector<T> out;
    out.reserve(value.get_array().size());
    for (const json::value& element : value.get_array())
        out.push_back(read<T>(element));
    return out;
}

// An empty array gives an optional holding an empty vector, which stays distinct from a missing
// key.
template <class T> std::optional<std::vector<T>> optionalList(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        return std::nullopt;
    return list<T>(*value, key);
}

// A record that is present has to be complete: a badge without "text" throws and takes the
// enclosing item or list with it.
template <class T> std::optional<T> optionalRecord(const json::object& o, std::string_view key) {
    const json::value* value = present(o, key);
    if (!value)
        return std::nullopt;
    return read<T>(*value);
}

// Colour and date are kept as plain text with no check of their format, so an odd value there does
// not fail the read.
template <> ListBadge read<ListBadge>(const json::value& value) {
    const json::object& o = asObject(value, "a badge");
    ListBadge badge;
    badge.text = requiredText(o, "text");
    badge.textSmall = optionalText(o, "textSmall");
    badge.color = optionalText(o, "color");
    badge.icon = optionalText(o, "icon");
    badge.date = optionalText(o, "date");
    return badge;
}

template <> ListItemAction read<ListItemAction>(const json::value& value) {
    const json::object& o = asObject(value, "an action");
    ListItemAction action;
    action.id = requiredText(o, "id");
    action.name = requiredText(o, "name");
    // Required here, although the icon of a badge, a pair or an item is optional.
    action.icon = requiredText(o, "icon");
    action.confirm = optionalText(o, "confirm");
    action.destructive = optionalBool(o, "destructive");
    return action;
}

template <> KeyValuePair read<KeyValuePair>(const json::value& value) {
    const json::object& o = asObject(value, "a detail");
    // The required texts are read into locals because C++ does not fix the order in which
    // arguments are evaluated; with both missing, the error names "key" every time.
    QString key = requiredText(o, "key");
    QString text = requiredText(o, "value");
    return KeyValuePair(std::move(key), std::move(text), optionalText(o, "icon"), optionalText(o, "type"),
                        optionalText(o, "color"));
}

template <> ListItem read<ListItem>(const json::value& value) {
    const json::object& o = asObject(value, "an item");
    // In the order the keys are read; an "id" key is not one of them.
    QString title = requiredText(o, "title");
    std::optional<QString> externalId = optionalText(o, "externalId");
    std::optional<QString> url = optionalText(o, "url");
    std::optional<QString> subtitle = optionalText(o, "subtitle");
    std::optional<QString> detail = optionalText(o, "detail");
    std::optional<QString> content = optionalText(o, "content");
    std::optional<QString> icon = optionalText(o, "icon");
    std::optional<bool> unread = optionalBool(o, "unread");
    std::optional<ListBadge> badge = optionalRecord<ListBadge>(o, "badge");
    auto details = optionalList<KeyValuePair>(o, "details");
    auto actions = optionalList<ListItemAction>(o, "actions");
    // The url goes last although it was read early. Many of these parameters share one type, so
    // two swapped arguments would still compile.
    return ListItem(std::move(title), std::move(externalId), std::move(subtitle), std::move(detail),
                    std::move(content), std::move(icon), unread, std::move(badge), std::move(details),
                    std::move(actions), std::move(url));
}

template <> ListData read<ListData>(const json::value& value) {
    const json::object& o = asObject(value, "a list");
    // The one required key of a list. Null counts as missing, while an empty array is a valid list
    // without items.
    const json::value* items = present(o, "items");
    if (!items)
        fail("items", "missing key");
    ListData data;
    data.items = list<ListItem>(*items, "items");
    data.title = optionalText(o, "title");
    // Taken as given: it is not compared with the number of items read.
    data.totalItems = optionalInteger(o, "totalItems");
    data.badge = optionalRecord<ListBadge>(o, "badge");
    data.badges = optionalList<ListBadge>(o, "badges");
    data.icon = optionalText(o, "icon");
    data.iconColor = optionalText(o, "iconColor");
    data.url = optionalText(o, "url");
    return data;
}

json::value parse(const QByteArray& bytes) {
    // With an error code the parser reports bad syntax here instead of throwing its own exception,
    // so callers have only JsonError to catch. Empty input and extra text after the value are
    // errors too.
    std::error_code error;
    json::value value =
        json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    if (error)
        throw JsonError("not JSON: " + error.message());
    return value;
}

// json::string copies the bytes, so the local UTF-8 buffer may go away on return.
json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Boost.JSON objects keep insertion order, so the order of the put calls is the order of keys in
// the output.
void put(json::object& o, std::string_view key, const QString& value) {
    o[key] = jsonText(value);
}
// A string literal passed as the value would choose this overload, because a pointer converts to
// bool ahead of QString, and would be written as true. Pass texts as QString.
void put(json::object& o, std::string_view key, bool value) {
    o[key] = value;
}
void put(json::object& o, std::string_view key, qint64 value) {
    o[key] = value;
}

// Declared ahead because the array template below calls write on its elements and has to see the
// overloads by then. A new element type needs its line here; ListData has none since no record
// nests a list.
json::value write(const ListBadge& badge);
json::value write(const ListItemAction& action);
json::value write(const KeyValuePair& pair);
json::value write(const ListItem& item);

// An empty vector is written as an empty array, so it reads back as present and empty.
template <class T> void put(json::object& o, std::string_view key, const std::vector<T>& values) {
    json::array array;
    array.reserve(values.size());
    for (const T& value : values)
        array.push_back(write(value));
    o[key] = std::move(array);
}
void put(json::object& o, std::string_view key, const ListBadge& badge) {
    o[key] = write(badge);
}

// An empty optional adds no key, not even a null, while one holding an empty text or list is
// written; the difference therefore survives a round trip. The put overloads it uses have to stand
// above it.
template <class T> void putIf(json::object& o, std::string_view key, const std::optional<T>& value) {
    if (value)
        put(o, key, *value);
}

json::value write(const ListBadge& badge) {
    json::object o;
    put(o, "text", badge.text);
    putIf(o, "textSmall", badge.textSmall);
    putIf(o, "color", badge.color);
    putIf(o, "icon", badge.icon);
    putIf(o, "date", badge.date);
    return o;
}

json::value write(const ListItemAction& action) {
    json::object o;
    put(o, "id", action.id);
    put(o, "name", action.name);
    put(o, "icon", action.icon);
    putIf(o, "confirm", action.confirm);
    putIf(o, "destructive", action.destructive);
    return o;
}

json::value write(const KeyValuePair& pair) {
    json::object o;
    put(o, "key", pair.key());
    put(o, "value", pair.value());
    putIf(o, "icon", pair.icon());
    putIf(o, "type", pair.type());
    putIf(o, "color", pair.color());
    return o;
}

// The id is left out because the constructor derives it again on reading, from the external id or
// else the title and url written here.
json::value write(const ListItem& item) {
    json::object o;
    put(o, "title", item.title());
    putIf(o, "externalId", item.externalId());
    putIf(o, "subtitle", item.subtitle());
    putIf(o, "detail", item.detail());
    putIf(o, "content", item.content());
    putIf(o, "icon", item.icon());
    putIf(o, "unread", item.unread());
    putIf(o, "badge", item.badge());
    putIf(o, "details", item.details());
    putIf(o, "actions", item.actions());
    putIf(o, "url", item.url());
    return o;
}

json::value write(const ListData& data) {
    json::object o;
    // Written even when empty, since reading a list without this key throws.
    put(o, "items", data.items);
    putIf(o, "title", data.title);
    putIf(o, "totalItems", data.totalItems);
    putIf(o, "badge", data.badge);
    putIf(o, "badges", data.badges);
    putIf(o, "icon", data.icon);
    putIf(o, "iconColor", data.iconColor);
    putIf(o, "url", data.url);
    return o;
}

// Builds the whole value tree first, then turns it into compact text with no added whitespace.
template <class T> QByteArray serialized(const T& record) {
    const std::string text = json::serialize(write(record));
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The parsed tree is a temporary that lives until read returns, which covers the references the
// helpers take into it. The record holds its own copies of the texts.
template <> ListData fromJson<ListData>(const QByteArray& json) {
    return read<ListData>(parse(json));
}
template <> ListItem fromJson<ListItem>(const QByteArray& json) {
    return read<ListItem>(parse(json));
}
template <> ListBadge fromJson<ListBadge>(const QByteArray& json) {
    return read<ListBadge>(parse(json));
}
template <> ListItemAction fromJson<ListItemAction>(const QByteArray& json) {
    return read<ListItemAction>(parse(json));
}
template <> KeyValuePair fromJson<KeyValuePair>(const QByteArray& json) {
    return read<KeyValuePair>(parse(json));
}

// None of the writing helpers throws JsonError, so writing has no format error to handle, unlike
// reading.
template <> QByteArray toJson<ListData>(const ListData& record) {
    return serialized(record);
}
template <> QByteArray toJson<ListItem>(const ListItem& record) {
    return serialized(record);
}
template <> QByteArray toJson<ListBadge>(const ListBadge& record) {
    return serialized(record);
}
template <> QByteArray toJson<ListItemAction>(const ListItemAction& record) {
    return serialized(record);
}
template <> QByteArray toJson<KeyValuePair>(const KeyValuePair& record) {
    return serialized(record);
}

} // namespace panewright
