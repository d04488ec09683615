#pragma once

// The reader of an object's members by record key, and the keys of a record found in one look over
// an object (see Coding.h, which records include).

#include "FunctionRef.h"
#include "KeyConversion.h"
#include "ValueReader.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvik::model {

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

} // namespace tarvik::model
