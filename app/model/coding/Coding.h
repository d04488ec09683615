#pragma once

// The one JSON coding layer of the application. Every record reads and writes through it.
//
// Reading: a record declares `static T decode(const KeyedReader&)` (read from a JSON object) or
// `static T decode(const ValueReader&)` (read from any value). Keys are looked up by their record
// spelling; with key conversion on, a JSON member matches when its snake_case → camelCase conversion
// equals the record key's conversion, or when it equals the record key exactly, so "is_archived",
// "isArchived" and a record key "is_infrastructure" all find their members. Members of maps are data
// and are never converted.
//   required: `r.decode<QString>("id")`           missing → keyNotFound, null → valueNotFound
//   optional: `r.decode<std::optional<T>>("x")`    missing or null → nullopt; wrong kind → typeMismatch
//   lenient:  `r.lenient<T>("x")`                  any failure → nullopt
//
// Writing: a record declares `void encode(KeyedWriter&) const` (an object) or
// `boost::json::value encode(const EncoderOptions&) const`. `w.encode("externalId", v)` writes
// "external_id" with conversion on; absent optionals are left out, never written as null.
//
// Readers are cheap views over a parsed document: keep none beyond the reader it came from.

#include "DecodingError.h"
#include "KeyConversion.h"
#include "TKDate.h"

#include <QByteArray>
#include <QString>

#include <boost/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvik::model {

enum class DateDecoding {
    flexible,         // ISO 8601 text (with, then without fractional seconds) or seconds since 2001
    referenceSeconds, // a number of seconds since 2001-01-01
    iso8601,          // ISO 8601 text without fractional seconds only
    unixSeconds,      // a number of seconds since 1970-01-01
    unixMilliseconds, // a number of milliseconds since 1970-01-01
};

enum class DateEncoding { referenceSeconds, iso8601, unixSeconds, unixMilliseconds };

struct DecoderOptions {
    bool convertKeys = true;
    DateDecoding dates = DateDecoding::flexible;
};

struct EncoderOptions {
    bool convertKeys = true;
    DateEncoding dates = DateEncoding::referenceSeconds;
};

// One step of a coding path: a key or a list index, linked to its container's step.
struct PathNode {
    const PathNode* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    enum class Type : unsigned char { root, key, index } type = Type::root;

    std::vector<std::string> toPath() const;
};

template <class T, class Enable = void> struct Codec;

class KeyedReader;
class ArrayReader;

class ValueReader {
  public:
    ValueReader(const boost::json::value& value, const DecoderOptions& options, PathNode node)
        : m_value(&value)
        , m_options(&options)
        , m_node(node) {}

    const boost::json::value& json() const { return *m_value; }
    const DecoderOptions& options() const { return *m_options; }
    const PathNode& node() const { return m_node; }
    std::vector<std::string> codingPath() const { return m_node.toPath(); }

    bool isNull() const { return m_value->is_null(); }
    bool isString() const { return m_value->is_string(); }
    bool isNumber() const { return m_value->is_number(); }
    bool isBool() const { return m_value->is_bool(); }
    bool isObject() const { return m_value->is_object(); }
    bool isArray() const { return m_value->is_array(); }

    template <class T> T decode() const { return Codec<T>::decode(*this); }
    // A failed try leaves nothing behind: the reader is unchanged and can be tried again.
    template <class T> std::optional<T> tryDecode() const {
        try {
            return Codec<T>::decode(*this);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }

    KeyedReader object() const;
    ArrayReader array() const;

    bool boolean() const;
    qint64 int64() const;
    int int32() const;
    double number() const;
    QString text() const;
    std::string_view utf8() const;
    TKDate date() const;

    [[noreturn]] void fail(DecodingError::Kind kind, std::string description) const;
    [[noreturn]] void typeMismatch(std::string_view expected) const;

  private:
    const boost::json::value* m_value;
    const DecoderOptions* m_options;
    PathNode m_node;
};

class KeyedReader {
  public:
    KeyedReader(const boost::json::object& object, const DecoderOptions& options, PathNode node);

    const boost::json::object& json() const { return *m_object; }
    const DecoderOptions& options() const { return *m_options; }
    const PathNode& node() const { return m_node; }
    std::vector<std::string> codingPath() const { return m_node.toPath(); }
    // The object itself as a single value, to decode another record from the same object.
    ValueReader asValue() const { return ValueReader(*m_value, *m_options, m_node); }

    // The member for a record key, null or not; nullptr when absent.
    const boost::json::value* findMember(std::string_view key, std::string_view* memberName = nullptr) const;
    bool contains(std::string_view key) const { return findMember(key) != nullptr; }
    bool hasValue(std::string_view key) const {
        const auto* v = findMember(key);
        return v && !v->is_null();
    }
    std::optional<ValueReader> find(std::string_view key) const;
    ValueReader at(std::string_view key) const; // keyNotFound when absent

    template <class T> T decode(std::string_view key) const {
        if constexpr (IsOptional<T>::value) {
            std::string_view name;
            const auto* v = findMember(key, &name);
            if (!v || v->is_null())
                return std::nullopt;
            return Codec<typename T::value_type>::decode(child(*v, key));
        } else {
            return Codec<T>::decode(at(key));
        }
    }
    template <class T> std::optional<T> optional(std::string_view key) const {
        return decode<std::optional<T>>(key);
    }
    // Missing or null gives the fallback; a value of the wrong kind still fails.
    template <class T> T value(std::string_view key, T fallback) const {
        auto v = decode<std::optional<T>>(key);
        return v ? std::move(*v) : std::move(fallback);
    }
    // Any failure (missing, null, wrong kind, bad nested record) gives nullopt.
    template <class T> std::optional<T> lenient(std::string_view key) const {
        try {
            return decode<std::optional<T>>(key);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }
    template <class T> T lenient(std::string_view key, T fallback) const {
        auto v = lenient<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }
    KeyedReader nested(std::string_view key) const;

    [[noreturn]] void fail(DecodingError::Kind kind, std::string description) const;

  private:
    template <class U> struct IsOptional : std::false_type {};
    template <class U> struct IsOptional<std::optional<U>> : std::true_type {};

    ValueReader child(const boost::json::value& v, std::string_view key) const {
        return ValueReader(v, *m_options, PathNode{&m_node, key, 0, PathNode::Type::key});
    }

    // The member spelled exactly as `key`, or nullptr.
    const boost::json::key_value_pair* findExact(std::string_view key) const;
    // Looks the object's member names over once, on the first key not found where the last one was:
    // a bit per name signature (a key whose bit is clear has no member of its spelling) and whether a
    // name holds an underscore (only such a member can match a key by its converted spelling).
    void summarise() const;
    static std::uint64_t signatureBit(std::string_view name) {
        const auto n = name.size();
        const unsigned first = n ? static_cast<unsigned char>(name[0]) : 0U;
        const unsigned last = n ? static_cast<unsigned char>(name[n - 1]) : 0U;
        return std::uint64_t{1} << ((n * 7U + first * 3U + last) & 63U);
    }

    const boost::json::object* m_object;
    const boost::json::value* m_value;
    const DecoderOptions* m_options;
    PathNode m_node;
    // Records read their keys mostly in the order the server writes them: the member after the last
    // one found is tried first.
    mutable std::uint32_t m_cursor = 0;
    mutable bool m_summarised = false;
    mutable bool m_snakeCaseMembers = false;
    mutable std::uint64_t m_signatures = 0;
    friend class ValueReader;
    KeyedReader(const boost::json::value& value, const DecoderOptions& options, PathNode node);
};

class ArrayReader {
  public:
    ArrayReader(const boost::json::array& array, const DecoderOptions& options, PathNode node)
        : m_array(&array)
        , m_options(&options)
        , m_node(node) {}
    std::size_t size() const { return m_array->size(); }
    bool empty() const { return m_array->empty(); }
    ValueReader at(std::size_t i) const {
        return ValueReader((*m_array)[i], *m_options, PathNode{&m_node, {}, i, PathNode::Type::index});
    }
    template <class T> std::vector<T> decodeAll() const {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            out.push_back(at(i).decode<T>());
        return out;
    }
    const boost::json::array& json() const { return *m_array; }

  private:
    const boost::json::array* m_array;
    const DecoderOptions* m_options;
    PathNode m_node;
};

class KeyedWriter {
  public:
    KeyedWriter(boost::json::object& object, const EncoderOptions& options)
        : m_object(&object)
        , m_options(&options) {}

    const EncoderOptions& options() const { return *m_options; }
    boost::json::object& json() { return *m_object; }

    // The key as it is written: converted to snake_case when the encoder converts keys.
    std::string writtenKey(std::string_view key) const {
        return m_options->convertKeys ? convertToSnakeCase(key) : std::string(key);
    }
    template <class T> void encode(std::string_view key, const T& value);
    void encodeJSON(std::string_view key, boost::json::value value) {
        (*m_object)[writtenKey(key)] = std::move(value);
    }
    void encodeNull(std::string_view key) { (*m_object)[writtenKey(key)] = nullptr; }

  private:
    boost::json::object* m_object;
    const EncoderOptions* m_options;
};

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
concept EncodesToValue = requires(const T& t, const EncoderOptions& o) {
    { t.encode(o) } -> std::same_as<boost::json::value>;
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
    static boost::json::value encode(const T& value, const EncoderOptions& options) {
        if constexpr (EncodesToValue<T>) {
            return value.encode(options);
        } else {
            boost::json::object object;
            KeyedWriter w(object, options);
            value.encode(w);
            return object;
        }
    }
};

template <> struct Codec<bool> {
    static bool decode(const ValueReader& v) { return v.boolean(); }
    static boost::json::value encode(bool b, const EncoderOptions&) { return b; }
};
template <> struct Codec<qint64> {
    static qint64 decode(const ValueReader& v) { return v.int64(); }
    static boost::json::value encode(qint64 i, const EncoderOptions&) { return static_cast<std::int64_t>(i); }
};
template <> struct Codec<int> {
    static int decode(const ValueReader& v) { return v.int32(); }
    static boost::json::value encode(int i, const EncoderOptions&) { return static_cast<std::int64_t>(i); }
};
template <> struct Codec<double> {
    static double decode(const ValueReader& v) { return v.number(); }
    static boost::json::value encode(double d, const EncoderOptions&);
};
template <> struct Codec<QString> {
    static QString decode(const ValueReader& v) { return v.text(); }
    static boost::json::value encode(const QString& s, const EncoderOptions&);
};
template <> struct Codec<TKDate> {
    static TKDate decode(const ValueReader& v) { return v.date(); }
    static boost::json::value encode(TKDate d, const EncoderOptions& options);
};
// A copy of a parsed value for keeping, in the default storage so that keeping it does not keep the
// parsed document alive. Numbers past the double range, which have no JSON form, become null.
boost::json::value keptJSON(const boost::json::value& json);

// Raw JSON passes through untouched, but for numbers that have no JSON form: no key is converted at
// any depth.
template <> struct Codec<boost::json::value> {
    static boost::json::value decode(const ValueReader& v) { return keptJSON(v.json()); }
    static boost::json::value encode(const boost::json::value& j, const EncoderOptions&) { return j; }
};
template <class T> struct Codec<std::optional<T>> {
    static std::optional<T> decode(const ValueReader& v) {
        if (v.isNull())
            return std::nullopt;
        return Codec<T>::decode(v);
    }
    static boost::json::value encode(const std::optional<T>& value, const EncoderOptions& options) {
        if (!value)
            return nullptr;
        return Codec<T>::encode(*value, options);
    }
};
template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> decode(const ValueReader& v) { return v.array().template decodeAll<T>(); }
    static boost::json::value encode(const std::vector<T>& value, const EncoderOptions& options) {
        boost::json::array a;
        a.reserve(value.size());
        for (const auto& e : value)
            a.push_back(Codec<T>::encode(e, options));
        return a;
    }
};
// A map from text to values: its member names are data, read and written as they are.
template <class T> struct Codec<std::map<QString, T>> {
    static std::map<QString, T> decode(const ValueReader& v) {
        const auto r = v.object();
        std::map<QString, T> out;
        for (const auto& member : r.json()) {
            const std::string_view name(member.key().data(), member.key().size());
            ValueReader child(member.value(), v.options(), PathNode{&r.node(), name, 0, PathNode::Type::key});
            out.insert_or_assign(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                 Codec<T>::decode(child));
        }
        return out;
    }
    static boost::json::value encode(const std::map<QString, T>& value, const EncoderOptions& options) {
        boost::json::object o;
        o.reserve(value.size());
        for (const auto& [k, e] : value)
            o[k.toStdString()] = Codec<T>::encode(e, options);
        return o;
    }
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
    const QByteArray utf8 = text.toUtf8();
    return enumFromText<E>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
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
    static boost::json::value encode(E value, const EncoderOptions&) {
        const auto t = enumText(value);
        return boost::json::string(t);
    }
};

template <class T> void KeyedWriter::encode(std::string_view key, const T& value) {
    if constexpr (requires { value.has_value(); } && !std::is_same_v<T, boost::json::value>) {
        if (!value.has_value())
            return;
        (*m_object)[writtenKey(key)] = Codec<typename T::value_type>::encode(*value, *m_options);
    } else {
        (*m_object)[writtenKey(key)] = Codec<T>::encode(value, *m_options);
    }
}

// --- the decoder and encoder ---------------------------------------------------------------------------

// Parses bytes into a JSON document; invalid JSON is a dataCorrupted DecodingError at the top.
boost::json::value parseJSON(std::string_view bytes);
inline boost::json::value parseJSON(const QByteArray& bytes) {
    return parseJSON(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A document parsed for one decode, in an arena of its own: released at once when it goes, without a
// walk over its values. Nothing decoded from it keeps one of its values (a value kept for a record is
// copied to the default storage), so records outlive it. Invalid JSON fails as parseJSON does.
class ParsedJSON {
  public:
    explicit ParsedJSON(std::string_view bytes);
    ParsedJSON(const ParsedJSON&) = delete;
    ParsedJSON& operator=(const ParsedJSON&) = delete;

    const boost::json::value& value() const { return m_value; }

  private:
    boost::json::monotonic_resource m_arena; // declared first: outlives the value
    boost::json::value m_value;
};

class JSONDecoder {
  public:
    explicit JSONDecoder(DecoderOptions options = {})
        : m_options(options) {}
    const DecoderOptions& options() const { return m_options; }

    template <class T> T decode(const boost::json::value& document) const {
        return Codec<T>::decode(ValueReader(document, m_options, PathNode{}));
    }
    template <class T> T decode(std::string_view bytes) const {
        const ParsedJSON document(bytes);
        return decode<T>(document.value());
    }
    template <class T> T decode(const QByteArray& bytes) const {
        return decode<T>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

  private:
    DecoderOptions m_options;
};

class JSONEncoder {
  public:
    explicit JSONEncoder(EncoderOptions options = {})
        : m_options(options) {}
    const EncoderOptions& options() const { return m_options; }

    template <class T> boost::json::value encodeValue(const T& value) const {
        return Codec<T>::encode(value, m_options);
    }
    // Compact UTF-8 JSON.
    template <class T> QByteArray encode(const T& value) const { return serialize(encodeValue(value)); }
    static QByteArray serialize(const boost::json::value& value);

  private:
    EncoderOptions m_options;
};

// The shared decoder: snake_case keys converted, dates by the flexible rule. Made once, shared by
// every thread; its settings never change. `apiJSONDecoder` is its other name.
const JSONDecoder& sharedJSONDecoder();
inline const JSONDecoder& apiJSONDecoder() {
    return sharedJSONDecoder();
}
// The shared encoder: keys converted to snake_case, dates as seconds since 2001.
const JSONEncoder& sharedJSONEncoder();
inline const JSONEncoder& apiJSONEncoder() {
    return sharedJSONEncoder();
}
// Keys as written, flexible dates: for records read with their own keys.
const JSONDecoder& plainJSONDecoder();
// Keys as written: the request writer (a fresh one per request is equivalent; it holds no state).
const JSONEncoder& plainJSONEncoder();

// The flexible date rule on its own: ISO text (fraction first) or seconds since 2001.
TKDate decodeFlexibleDate(const ValueReader& v);

} // namespace tarvik::model
