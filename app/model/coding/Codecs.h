#pragma once

// How each type reads and writes: records through their own decode and encode, the plain types,
// optionals, lists, maps and enumerations with text raw values.

#include "ArrayReader.h"
#include "KeyedReader.h"
#include "ValueReader.h"
#include "Writers.h"

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>

#include <boost/json/fwd.hpp>

#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvik::model {

// --- record protocol detection -------------------------------------------------------------------

template <class T>
concept DecodesFromObject = requires(const KeyedReader& r) {
    { T::decode(r) } -> std::same_as<T>;
};
template <class T>
concept DecodesFromValue = requires(const ValueReader& r) {
    { T::decode(r) } -> std::same_as<T>;
};
template <class T>
concept EncodesToObject = requires(const T& t, KeyedWriter& w) {
    t.encode(w);
};
template <class T>
concept EncodesToValue = requires(const T& t, ValueWriter& w) {
    t.encode(w);
};

// A record: read through its own decode, written through its own encode.
template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && (DecodesFromObject<T> || DecodesFromValue<T> ||
                                                        EncodesToObject<T> || EncodesToValue<T>)>> {
    static T decode(const ValueReader& v) {
        if constexpr (DecodesFromValue<T>)
            return T::decode(v);
        else
            return T::decode(v.object());
    }
    static void encode(const T& value, ValueWriter& w) {
        if constexpr (EncodesToValue<T>) {
            value.encode(w);
        } else {
            KeyedWriter object = w.object();
            value.encode(object);
        }
    }
};

template <> struct Codec<bool> {
    static bool decode(const ValueReader& v) { return v.boolean(); }
    static void encode(bool b, ValueWriter& w) { w.boolean(b); }
};
template <> struct Codec<qint64> {
    static qint64 decode(const ValueReader& v) { return v.int64(); }
    static void encode(qint64 i, ValueWriter& w) { w.int64(i); }
};
template <> struct Codec<int> {
    static int decode(const ValueReader& v) { return v.int32(); }
    static void encode(int i, ValueWriter& w) { w.int64(i); }
};
template <> struct Codec<double> {
    static double decode(const ValueReader& v) { return v.number(); }
    static void encode(double d, ValueWriter& w) { w.number(d); }
};
template <> struct Codec<QString> {
    static QString decode(const ValueReader& v) { return v.text(); }
    static void encode(const QString& s, ValueWriter& w) { w.text(s); }
};
template <> struct Codec<TKDate> {
    static TKDate decode(const ValueReader& v) { return v.date(); }
    static void encode(TKDate d, ValueWriter& w);
};
// A copy of a parsed value for keeping, in the default storage so that keeping it does not keep the
// parsed document alive. Numbers past the double range, which have no JSON form, become null.
boost::json::value keptJSON(const boost::json::value& json);

// Raw JSON passes through untouched, but for numbers that have no JSON form: no key is converted at
// any depth. (Defined with the layer; using it needs the value type, from "CodingJSON.h".)
template <> struct Codec<boost::json::value> {
    static boost::json::value decode(const ValueReader& v);
    static void encode(const boost::json::value& j, ValueWriter& w) { w.setJSON(j); }
};
template <class T> struct Codec<std::optional<T>> {
    static std::optional<T> decode(const ValueReader& v) {
        if (v.isNull())
            return std::nullopt;
        return Codec<T>::decode(v);
    }
    static void encode(const std::optional<T>& value, ValueWriter& w) {
        if (!value)
            w.null();
        else
            Codec<T>::encode(*value, w);
    }
};
template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> decode(const ValueReader& v) { return v.array().template decodeAll<T>(); }
    static void encode(const std::vector<T>& value, ValueWriter& w) {
        ArrayWriter a = w.array(value.size());
        for (const auto& e : value)
            a.append(e);
    }
};
// A map from text to values: its member names are data, read and written as they are.
template <class T> struct Codec<std::map<QString, T>> {
    static std::map<QString, T> decode(const ValueReader& v) {
        std::map<QString, T> out;
        const KeyedReader object = v.object();
        object.forEachMember([&](std::string_view name, const ValueReader& member) {
            out.insert_or_assign(object.nameText(name), Codec<T>::decode(member));
        });
        return out;
    }
    static void encode(const std::map<QString, T>& value, ValueWriter& w);
};

// --- enumerations with text raw values ---------------------------------------------------------------

template <class E> struct EnumText {
    E value;
    std::string_view text;
};

// Specialise with `static constexpr std::array<EnumText<E>, N> table` and
// `static constexpr std::optional<E> fallback` (nullopt: unknown text fails the read).
template <class E> struct EnumTraits;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::table;
};

template <TextEnum E> std::string_view enumText(E value) {
    for (const auto& entry : EnumTraits<E>::table)
        if (entry.value == value)
            return entry.text;
    return {};
}
template <TextEnum E> QString enumQText(E value) {
    const auto t = enumText(value);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
template <TextEnum E> std::optional<E> enumFromText(std::string_view text) {
    for (const auto& entry : EnumTraits<E>::table)
        if (entry.text == text)
            return entry.value;
    return std::nullopt;
}
template <TextEnum E> std::optional<E> enumFromText(const QString& text) {
    // Compared as they are, UTF-16 against UTF-8, without converting the text.
    for (const auto& entry : EnumTraits<E>::table)
        if (QAnyStringView::equal(
                QUtf8StringView(entry.text.data(), static_cast<qsizetype>(entry.text.size())), text))
            return entry.value;
    return std::nullopt;
}

template <TextEnum E> struct Codec<E> {
    static E decode(const ValueReader& v) {
        const auto text = v.utf8();
        if (auto e = enumFromText<E>(text))
            return *e;
        if constexpr (EnumTraits<E>::fallback.has_value())
            return *EnumTraits<E>::fallback;
        v.fail(DecodingError::Kind::dataCorrupted,
               "Cannot initialize from invalid String value " + std::string(text));
    }
    static void encode(E value, ValueWriter& w) { w.utf8(enumText(value)); }
};

template <class T>
void Codec<std::map<QString, T>>::encode(const std::map<QString, T>& value, ValueWriter& w) {
    MapWriter map(w);
    for (const auto& [k, e] : value) {
        auto slot = map.member(k);
        Codec<T>::encode(e, slot);
    }
}

} // namespace tarvik::model
