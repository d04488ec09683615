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
// `void encode(ValueWriter&) const` (any value). `w.encode("externalId", v)` writes "external_id" with
// conversion on; absent optionals are left out, never written as null.
//
// Readers are cheap views over a parsed document: keep none beyond the reader it came from. Writers
// are views of one slot of the value being written: write through one at a time, in order.
//
// This header names Boost.JSON's types but does not define them: code that builds or looks into
// `boost::json` values itself includes "CodingJSON.h".

#include "DecodingError.h"
#include "FunctionRef.h"
#include "JSONParse.h"
#include "JoinedUtf8.h"
#include "KeyConversion.h"
#include "TKDate.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QUtf8StringView>

#include <boost/json/fwd.hpp>

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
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
    // Set by the decoder for a document nested deeper than the parse allows: every value deeper
    // than this fails to read (a DecodingError, which a lenient reader drops), not the document.
    std::size_t maxDepth = 0;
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
class JSONDecoder;
namespace detail {
class JSONTape;
}

class ValueReader {
  public:
    ValueReader(const boost::json::value& value, const DecoderOptions& options, PathNode node)
        : m_value(&value)
        , m_options(&options)
        , m_node(node) {
        if (options.maxDepth)
            checkDepth();
    }

    // The value as a Boost.JSON value: the parsed value itself, or, for a value read straight from the
    // bytes, a copy made on the first call and held until the decode ends.
    const boost::json::value& json() const {
        return m_tape                ? copiedJSON()
               : m_options->maxDepth ? boundedJSON()
                                     : *static_cast<const boost::json::value*>(m_value);
    }
    // A copy of the value for keeping, in the default storage; numbers past the double range, which
    // have no JSON form, become null at any depth.
    boost::json::value keptJSON() const;
    // For a value read straight from the bytes, as AnyCodable keeps a text, a list or a map without a
    // tree of its own: a text's UTF-8, or a list's or map's compact JSON in the held form (see
    // JSONTape::packedJSON), in a large document packed in the blocks its texts share. None for a value
    // of the parsed form, another kind, or a map that gives a name twice.
    std::optional<QByteArray> packedBytes() const;
    const DecoderOptions& options() const { return *m_options; }
    const PathNode& node() const { return m_node; }
    std::vector<std::string> codingPath() const { return m_node.toPath(); }

    bool isNull() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;
    bool isObject() const;
    bool isArray() const;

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
    friend class KeyedReader;
    friend class ArrayReader;
    friend class JSONDecoder;
    ValueReader(const void* value, const detail::JSONTape* tape, const DecoderOptions& options, PathNode node)
        : m_value(value)
        , m_tape(tape)
        , m_options(&options)
        , m_node(node) {
        if (options.maxDepth)
            checkDepth();
    }
    // Throws when the value lies deeper than the options' maxDepth.
    void checkDepth() const;
    // How many levels the value's own members may nest below it: unbounded but for a deep document.
    std::size_t depthLeft() const;
    const boost::json::value& copiedJSON() const;
    // The parsed value, once it is known to lie within the options' maxDepth.
    const boost::json::value& boundedJSON() const;
    const boost::json::value& boostValue() const { return *static_cast<const boost::json::value*>(m_value); }

    // A Boost.JSON value, or with a tape the tape's word that starts the value.
    const void* m_value;
    const detail::JSONTape* m_tape = nullptr;
    const DecoderOptions* m_options;
    PathNode m_node;
};

// The keys of a record's fields, for finding the members of all of them in one look over an object
// (KeyedReader::locateKeys) instead of a search for each key. Made once for each kind of record; its
// keys are the record's own texts and outlive it.
class RecordKeys {
  public:
    static constexpr std::size_t kMaxKeys = 64;
    // `exactOnly`: a bit for each key found only by its own spelling, never by key conversion (a text
    // read with KeyedLookup::optionalUtf8).
    template <std::size_t N>
    explicit RecordKeys(const std::array<std::string_view, N>& keys, std::uint64_t exactOnly = 0) {
        static_assert(N <= kMaxKeys, "a record of more fields is read key by key");
        m_keys.reserve(N);
        m_targets.reserve(N);
        for (std::string_view key : keys)
            add(key, (exactOnly >> m_size & 1U) != 0);
    }
    std::string_view key(std::size_t i) const { return m_keys[i]; }
    bool exactOnly(std::size_t i) const { return (m_converted >> i & 1U) == 0; }

  private:
    friend class KeyedReader;
    void add(std::string_view key, bool exactOnly);

    // Held for as long as the program runs, one for each kind of record: no room beyond its keys.
    std::size_t m_size = 0;
    std::vector<std::string_view> m_keys;
    // The spelling a member's name must convert to for each key to find it by key conversion: the key
    // itself, or for a key in snake_case its converted form (none for a key read only as spelled).
    std::vector<std::string> m_targets;
    std::array<std::uint64_t, 128> m_bySignature{}; // a bit for each key of the name signature
    std::vector<std::uint64_t> m_targetBySignature; // the same for the targets of snake_case keys, if any
    std::uint64_t m_converted = 0;                  // a bit for each key a converted name may find
    bool m_snakeKeys = false;
};

class KeyedReader {
  public:
    KeyedReader(const boost::json::object& object, const DecoderOptions& options, PathNode node)
        : m_object(&object)
        , m_value(nullptr)
        , m_options(&options)
        , m_node(node) {}

    // The object as a Boost.JSON object (for an object read straight from the bytes, a copy held until
    // the decode ends, as ValueReader::json()).
    const boost::json::object& json() const;
    const DecoderOptions& options() const { return *m_options; }
    const PathNode& node() const { return m_node; }
    std::vector<std::string> codingPath() const { return m_node.toPath(); }
    // The object itself as a single value, to decode another record from the same object.
    ValueReader asValue() const;

    // The member for a record key, null or not; nullptr when absent. (A Boost.JSON value, copied as by
    // ValueReader::json() when the object was read straight from the bytes.)
    const boost::json::value* findMember(std::string_view key, std::string_view* memberName = nullptr) const;
    bool contains(std::string_view key) const { return locate(key) != nullptr; }
    bool hasValue(std::string_view key) const { return locatePresent(key) != nullptr; }
    // Whether a member is spelled exactly as `key`, whatever the key conversion.
    bool hasExactMember(std::string_view key) const { return findExact(key) != nullptr; }
    std::optional<ValueReader> find(std::string_view key) const;
    ValueReader at(std::string_view key) const; // keyNotFound when absent
    // At least the number of members forEachMember visits (a name given twice may count twice): for
    // reserving room.
    std::size_t sizeHint() const;
    // Every member in the object's order, under its name as it stands (member names of maps are data).
    void forEachMember(FunctionRef<void(std::string_view name, const ValueReader& value)> visit) const;
    // The same for a reader that keeps the last value of a name itself: read straight from the bytes,
    // a name that comes twice is visited each time it comes (a parsed object holds it once).
    void forEachMemberAsGiven(FunctionRef<void(std::string_view name, const ValueReader& value)> visit) const;
    // A name forEachMember gave, as a QString (in a large document, names it repeats are made once).
    QString nameText(std::string_view name) const;

    template <class T> T decode(std::string_view key) const {
        if constexpr (IsOptional<T>::value) {
            if (knownAbsent(key))
                return std::nullopt;
            const void* v = locatePresent(key);
            if (!v)
                return std::nullopt;
            return Codec<typename T::value_type>::decode(child(v, key));
        } else {
            return Codec<T>::decode(at(key));
        }
    }
    template <class T> std::optional<T> optional(std::string_view key) const {
        return decode<std::optional<T>>(key);
    }
    // The bytes of a text member as optional<QString>() reads it (nullopt when missing or null), good
    // while the document is read.
    std::optional<std::string_view> optionalUtf8(std::string_view key) const {
        if (knownAbsent(key))
            return std::nullopt;
        const void* v = locatePresent(key);
        if (!v)
            return std::nullopt;
        return child(v, key).utf8();
    }
    // Bytes read from the document, one after another, as a record that keeps its texts together holds
    // them (see TextPack): in a large document, in blocks that its records' texts share.
    QByteArray joinedUtf8(std::span<const std::optional<std::string_view>> parts) const;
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

    // The members of an object read straight from the bytes for every key of a record, found in one
    // look over its names: found[i] is what a lookup of keys' i-th key finds, or nullptr where it finds
    // nothing. Where a look over the names does not pay (see Coding.cpp), and for an object of the
    // parsed form, every entry is notLocated(): the reads below then look their key up themselves.
    void locateKeys(const RecordKeys& keys, const void** found) const;
    static const void* notLocated() { return &kNotLocated; }
    // decode<T>(key), lenient<T>(key) and find(key) for the member locateKeys found for the key.
    template <class T> T decodeFound(const void* v, std::string_view key) const {
        if (v == notLocated())
            return decode<T>(key);
        if constexpr (IsOptional<T>::value) {
            if (!v || isNullWord(v))
                return std::nullopt;
            return Codec<typename T::value_type>::decode(child(v, key));
        } else {
            if (!v)
                return decode<T>(key); // fails as a lookup of the key does
            return Codec<T>::decode(child(v, key));
        }
    }
    template <class T> std::optional<T> lenientFound(const void* v, std::string_view key) const {
        try {
            return decodeFound<std::optional<T>>(v, key);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }
    std::optional<ValueReader> found(const void* v, std::string_view key) const {
        if (v == notLocated())
            return find(key);
        if (!v)
            return std::nullopt;
        return child(v, key);
    }

    [[noreturn]] void fail(DecodingError::Kind kind, std::string description) const;

  private:
    template <class U> struct IsOptional : std::false_type {};
    template <class U> struct IsOptional<std::optional<U>> : std::true_type {};

    static constexpr char kNotLocated = 0;
    static bool isNullWord(const void* v) {
        return static_cast<char>(*static_cast<const std::uint64_t*>(v) >> 56) == 'n';
    }
    ValueReader child(const void* v, std::string_view key) const {
        return ValueReader(v, m_tape, *m_options, PathNode{&m_node, key, 0, PathNode::Type::key});
    }

    // The value of the member for a record key (a Boost.JSON value, or a word of the tape), or nullptr;
    // locatePresent also answers nullptr for a null member.
    const void* locate(std::string_view key, std::string_view* memberName = nullptr) const;
    const void* locatePresent(std::string_view key) const;
    // The value of the member spelled exactly as `key`, or nullptr.
    const void* findExact(std::string_view key, std::string_view* memberName = nullptr) const;
    // With a tape, once the object is looked over: the same as locate, and the member spelled exactly
    // as `key`, whose signature the object has.
    const void* locateInTape(std::string_view key, std::string_view* memberName) const;
    const void* findExactInTape(std::string_view key, unsigned signature, std::string_view* memberName) const;
    const void* findConvertedInTape(std::string_view target, std::string_view* memberName) const;
    // Once the exact spelling has missed: the spelling a member's name must convert to for `key` to
    // find it, or none where no member of this object can (key conversion off, or no name that could).
    std::optional<std::string_view> conversionTarget(std::string_view key) const;
    // Looks the object's member names over once, on the first key not found where the last one was:
    // a bit per name signature (a key whose bit is clear has no member of its spelling) and whether a
    // name holds an underscore (only such a member can match a key by its converted spelling). An
    // object read straight from the bytes is looked over before its first lookup, which also finds
    // whether a name comes twice (the parsed document keeps one member of a name: the first one's
    // place with the last one's value, and such an object is read that way).
    void summarise() const;
    // One of 128 signatures of a name, from its length and its first and last bytes.
    [[gnu::always_inline]] static unsigned signatureOf(std::string_view name) {
        const auto n = name.size();
        const unsigned first = n ? static_cast<unsigned char>(name[0]) : 0U;
        const unsigned last = n ? static_cast<unsigned char>(name[n - 1]) : 0U;
        return (static_cast<unsigned>(n) * 7U + first * 3U + last) & 127U;
    }
    // Whether an object read from the bytes has no member for the key, as its look-over tells without
    // a search: no name of the key's signature, and none a converted spelling could match. Made
    // where a record asks for a key, most of which an object does not have.
    [[gnu::always_inline]] bool knownAbsent(std::string_view key) const {
        return m_tape && m_summarised && !m_snakeCaseMembers && !mayHaveSignature(signatureOf(key)) &&
               (!m_options->convertKeys || hasNoUnderscore(key));
    }
    bool mayHaveSignature(unsigned signature) const {
        return (m_signatures[signature >> 6] >> (signature & 63U) & 1U) != 0;
    }
    void addSignature(unsigned signature) const {
        m_signatures[signature >> 6] |= std::uint64_t{1} << (signature & 63U);
    }

    // A Boost.JSON object and its value (none for a reader made over a bare object), or with a tape
    // the tape's word that opens the object, twice.
    const void* m_object;
    const void* m_value;
    const detail::JSONTape* m_tape = nullptr;
    const DecoderOptions* m_options;
    PathNode m_node;
    // Records read their keys mostly in the order the server writes them: the member after the last
    // one found is tried first (its index in the object; with a tape, its place among the names kept
    // below, or the index of its name's word in an object of more names).
    mutable std::uint32_t m_cursor = 0;
    mutable bool m_summarised = false;
    mutable bool m_snakeCaseMembers = false;
    mutable bool m_repeatedNames = false;
    mutable std::uint64_t m_signatures[2] = {0, 0}; // a bit per signature of the names present
    // With a tape, an object of up to kKeptNames members keeps, from its look-over, each member's
    // name word and signature, and which names hold an underscore: a key is then compared only with
    // the names of its own signature, and converted only against names that need it, without
    // touching the other names' bytes again.
    static constexpr std::size_t kKeptNames = 64;
    mutable std::uint8_t m_keptNames = 0;       // how many; none when the object has more
    mutable std::uint64_t m_snakeCaseNames = 0; // a bit per kept name holding an underscore
    mutable std::uint32_t m_nameWords[kKeptNames];
    mutable std::uint8_t m_nameSignatures[kKeptNames];
    friend class ValueReader;
    friend class RecordKeys;
    KeyedReader(const void* value, const detail::JSONTape* tape, const DecoderOptions& options,
                PathNode node);
};

// The members of a record's keys, found in one look over an object read straight from the bytes
// (KeyedReader::locateKeys) or else looked up key by key, and read as the reader reads them: for a
// record whose decode is written by hand. Key i is the keys' i-th.
class KeyedLookup {
  public:
    KeyedLookup(const KeyedReader& r, const RecordKeys& keys)
        : m_reader(r)
        , m_keys(keys) {
        r.locateKeys(keys, m_found.data());
    }

    template <class T> T decode(std::size_t i) const {
        return m_reader.decodeFound<T>(m_found[i], m_keys.key(i));
    }
    template <class T> std::optional<T> optional(std::size_t i) const { return decode<std::optional<T>>(i); }
    // The bytes of a text member: required (as at(key).utf8()), or optional (as optionalUtf8(key)).
    std::string_view utf8(std::size_t i) const {
        if (const auto v = m_reader.found(m_found[i], m_keys.key(i)))
            return v->utf8();
        return m_reader.at(m_keys.key(i)).utf8(); // fails as the lookup of an absent key does
    }
    std::optional<std::string_view> optionalUtf8(std::size_t i) const {
        if (m_found[i] == KeyedReader::notLocated() && m_keys.exactOnly(i) &&
            !m_reader.hasExactMember(m_keys.key(i)))
            return std::nullopt;
        const auto v = m_reader.found(m_found[i], m_keys.key(i));
        if (!v || v->isNull())
            return std::nullopt;
        return v->utf8();
    }

  private:
    const KeyedReader& m_reader;
    const RecordKeys& m_keys;
    std::array<const void*, RecordKeys::kMaxKeys> m_found; // as locateKeys left them
};

class ArrayReader {
  public:
    ArrayReader(const boost::json::array& array, const DecoderOptions& options, PathNode node);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Any element; read in order, each element costs no search.
    ValueReader at(std::size_t i) const;
    template <class T> std::vector<T> decodeAll() const {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            out.push_back(at(i).decode<T>());
        return out;
    }
    // The same for a list that nothing reads again once it is read, such as a scene's cells: from a
    // document of 4 MiB or more read from the bytes, the memory of the elements' words and texts is
    // given back as the read goes on, so that the records and all of the document are not held
    // together. Neither this reader nor any other may look at the list
    // after.
    template <class T> std::vector<T> decodeAllOnce() const {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) {
            out.push_back(at(i).decode<T>());
            forgetRead();
        }
        return out;
    }
    // As decodeAllOnce, leaving out each element whose read fails with an error `drop` accepts.
    template <class T, class Drop> std::vector<T> decodeAllOnceDropping(Drop drop) const {
        std::vector<T> out;
        out.reserve(size());
        takeAllOnceDropping<T>(drop, [&](T&& element) { out.push_back(std::move(element)); });
        return out;
    }
    // The same, handing each element to `take` as it is read instead of keeping them in a list: for
    // a caller that turns them into records of its own, one by one.
    template <class T, class Drop, class Take> void takeAllOnceDropping(Drop drop, Take take) const {
        for (std::size_t i = 0; i < size(); ++i) {
            std::optional<T> element;
            try {
                element.emplace(at(i).decode<T>());
            } catch (const DecodingError& error) {
                if (!drop(error))
                    throw;
            }
            if (element)
                take(std::move(*element));
            forgetRead();
        }
    }
    // The array as a Boost.JSON array (for an array read straight from the bytes, a copy held until the
    // decode ends, as ValueReader::json()).
    const boost::json::array& json() const;

  private:
    friend class ValueReader;
    ArrayReader(const void* array, const detail::JSONTape* tape, const DecoderOptions& options,
                PathNode node);
    // With a tape: the elements up to the one reached last are read for good (see decodeAllOnce); the
    // next one is reached.
    void forgetRead() const;

    // A Boost.JSON array, or with a tape the tape's word that opens the array.
    const void* m_array;
    const detail::JSONTape* m_tape = nullptr;
    std::size_t m_size;
    const DecoderOptions* m_options;
    PathNode m_node;
    // With a tape: the element reached last and the index of its word, where the next one starts.
    mutable std::size_t m_reached = 0;
    mutable std::uint32_t m_reachedWord = 0;
};

class KeyedWriter;
class ArrayWriter;

// One slot of the value being written: a member of an object, an element of an array or the whole
// document. Each write replaces what the slot held.
class ValueWriter {
  public:
    ValueWriter(boost::json::value& slot, const EncoderOptions& options)
        : m_slot(&slot)
        , m_options(&options) {}

    const EncoderOptions& options() const { return *m_options; }
    // The slot itself, for code that builds a Boost.JSON value in place.
    boost::json::value& json() { return *m_slot; }

    void null();
    void boolean(bool b);
    void int64(qint64 i);
    void number(double d); // EncodingError for a value with no JSON form (infinity, NaN)
    void text(const QString& s);
    void utf8(std::string_view s);
    void setJSON(const boost::json::value& json);
    KeyedWriter object();                        // the slot becomes an empty object
    ArrayWriter array(std::size_t capacity = 0); // the slot becomes an empty array

  private:
    boost::json::value* m_slot;
    const EncoderOptions* m_options;
};

class ArrayWriter {
  public:
    ArrayWriter(boost::json::array& array, const EncoderOptions& options)
        : m_array(&array)
        , m_options(&options) {}
    // Appends an element (null until written) and gives its slot, good until the next append.
    ValueWriter append();
    template <class T> void append(const T& value) {
        auto slot = append();
        Codec<T>::encode(value, slot);
    }

  private:
    boost::json::array* m_array;
    const EncoderOptions* m_options;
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
    // The slot of a record key's member (made null when absent), good until the next member is made.
    ValueWriter member(std::string_view key);
    template <class T> void encode(std::string_view key, const T& value);
    void encodeJSON(std::string_view key, boost::json::value value);
    void encodeNull(std::string_view key) { member(key).null(); }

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

// A std::optional or the like, whose absence leaves a member out.
template <class T>
concept MaybeAbsent = !std::is_same_v<T, boost::json::value> && requires(const T& t) {
    t.has_value();
    *t;
};

template <class T> void KeyedWriter::encode(std::string_view key, const T& value) {
    if constexpr (MaybeAbsent<T>) {
        if (!value.has_value())
            return;
        auto slot = member(key);
        Codec<typename T::value_type>::encode(*value, slot);
    } else {
        auto slot = member(key);
        Codec<T>::encode(value, slot);
    }
}

// The members of a map, written under their names as they stand.
class MapWriter {
  public:
    explicit MapWriter(ValueWriter& w);
    ValueWriter member(const QString& name); // good until the next member is made

  private:
    boost::json::object* m_object;
    const EncoderOptions* m_options;
};

template <class T>
void Codec<std::map<QString, T>>::encode(const std::map<QString, T>& value, ValueWriter& w) {
    MapWriter map(w);
    for (const auto& [k, e] : value) {
        auto slot = map.member(k);
        Codec<T>::encode(e, slot);
    }
}

// --- the decoder and encoder ---------------------------------------------------------------------------

class JSONDecoder {
  public:
    explicit JSONDecoder(DecoderOptions options = {})
        : m_options(options) {}
    const DecoderOptions& options() const { return m_options; }

    template <class T> T decode(const boost::json::value& document) const {
        return Codec<T>::decode(ValueReader(document, m_options, PathNode{}));
    }
    // Parses into a document of its own, released at once after the read; invalid JSON fails as
    // parseJSON does. Nothing decoded keeps a value of the document. The records read a flat tape of
    // the bytes made by a fast parser, with no tree of values built first; bytes that parser refuses
    // (numbers past the double or 64-bit range, lone surrogate escapes, invalid JSON) are read from a
    // parsed document as by parseJSON, so every document reads alike either way.
    template <class T> T decode(std::string_view bytes) const { return decodeBytes<T>(bytes, false); }
    template <class T> T decode(const QByteArray& bytes) const {
        return decodeBytes<T>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                              hasReadPadding(bytes));
    }

  private:
    template <class T> T decodeBytes(std::string_view bytes, bool padded) const {
        std::optional<T> out;
        readDocument(bytes, padded, [&](const ValueReader& root) { out.emplace(Codec<T>::decode(root)); });
        return std::move(*out);
    }
    void readDocument(std::string_view bytes, bool padded, FunctionRef<void(const ValueReader&)> read) const;
    DecoderOptions m_options;
};

class JSONEncoder {
  public:
    explicit JSONEncoder(EncoderOptions options = {})
        : m_options(options) {}
    const EncoderOptions& options() const { return m_options; }

    // The value as a Boost.JSON document (using it needs the value type, from "CodingJSON.h").
    template <class T, class Document = boost::json::value> Document encodeValue(const T& value) const {
        Document out;
        ValueWriter w(out, m_options);
        Codec<T>::encode(value, w);
        return out;
    }
    // Compact UTF-8 JSON.
    template <class T> QByteArray encode(const T& value) const {
        return writeDocument([&](ValueWriter& w) { Codec<T>::encode(value, w); });
    }
    static QByteArray serialize(const boost::json::value& value);

  private:
    QByteArray writeDocument(FunctionRef<void(ValueWriter&)> write) const;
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
