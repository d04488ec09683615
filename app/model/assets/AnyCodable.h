#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::model {

// One JSON value whose shape no record fixes: null, true/false, a 64-bit integer, a double, a text,
// a list or a map of such values. A number past the double range ("1e400") reads as null. Whole
// numbers within the 64-bit range are held as integers, also
// when written as 2.0 or 1e3. The value is immutable and its contents are shared between copies.
//
// Equality is structural: booleans, integers, doubles (NaN equals nothing) and texts (canonically
// equivalent texts alike) by value, lists element by element, maps by key in any order, and null
// equals null. An integer never equals a double. The hash follows the same rule.
//
// A scalar, or a text short enough for the value's own buffer, is held in place; a longer text, a
// list or a map is held once and shared between copies. Read from the bytes of a document, such a
// value is kept as its bytes (a text's UTF-8, a list's or map's compact JSON), packed with the
// document's texts, and made into a tree only when json() is asked for it: the free-form fields of a
// large scene's cells then take no blocks of their own. Each copy makes its own tree, once.
class AnyCodable {
  public:
    enum class Kind { null, boolean, integer, floating, text, list, map };

    AnyCodable(); // the null marker
    explicit AnyCodable(const boost::json::value& json);
    // Takes the value over (one held in another storage, such as a document's arena, is copied).
    explicit AnyCodable(boost::json::value&& json);
    explicit AnyCodable(bool b);
    explicit AnyCodable(qint64 i);
    explicit AnyCodable(double d);
    explicit AnyCodable(const QString& text);
    AnyCodable(const AnyCodable& other);
    AnyCodable(AnyCodable&& other) noexcept;
    AnyCodable& operator=(const AnyCodable& other);
    AnyCodable& operator=(AnyCodable&& other) noexcept;
    ~AnyCodable();

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::null; }
    // The held value; integers are always held as int64, never uint64. (Looking into it needs
    // "model/coding/CodingJSON.h".) Safe to call from several threads at once, as any const use is.
    const boost::json::value& json() const;

    std::optional<bool> boolValue() const;
    std::optional<qint64> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<QString> textValue() const;

    // Never fails: any value reads as one of the seven kinds.
    static AnyCodable decode(const ValueReader& v);
    // Fails with EncodingError for a double that is not finite, at any depth.
    void encode(ValueWriter& w) const;

    friend bool operator==(const AnyCodable& a, const AnyCodable& b);
    void hash(Hasher& h) const;

    // Shares the stored contents with `other` (a copy, or a copy of a copy); a value held in place
    // shares nothing.
    bool sharesStorageWith(const AnyCodable& other) const;

  private:
    enum class Held : unsigned char { inPlace, shared, packed };
    AnyCodable(Kind kind, QByteArray packed);
    void adopt(boost::json::value&& json);
    void copyFrom(const AnyCodable& other);
    void moveFrom(AnyCodable& other) noexcept;
    void release() noexcept;
    // Calls `use` with the value as a tree: the held one, or for packed bytes the tree json() made of
    // them, or else one made for the call alone (equality, the hash and encoding keep none).
    template <class F> void withJSON(F&& use) const;
    boost::json::value unpacked() const;

    // The bytes of a boost::json::value (its size is checked where the type is complete).
    static constexpr std::size_t kValueSize = 24;
    union {
        alignas(8) unsigned char m_inline[kValueSize]; // Held::inPlace
        std::shared_ptr<const boost::json::value> m_shared;
        QByteArray m_packed;
    };
    // For packed bytes, the tree json() made of them, owned by this copy.
    mutable std::atomic<const boost::json::value*> m_tree{nullptr};
    Kind m_kind = Kind::null;
    Held m_held = Held::inPlace;
};

// A map from text keys to untyped values: the free-form `fields` and `metadata` maps of records.
// Its contents are shared between copies; a change makes a private copy first. Two maps are equal
// when they hold the same keys with equal values by the rule of AnyCodable (maps that share their
// contents are equal without a look). The hash ignores entry order. Read from the bytes of a
// document, a map is kept as its compact JSON, packed with the document's texts, until its entries
// are first asked for (each copy then makes them once, as AnyCodable makes its tree): most cells'
// free-form fields are held and compared, never looked into.
class AnyCodableMap {
  public:
    using Entry = std::pair<QString, AnyCodable>;
    // Entries in any order, to build a map from.
    using Storage = std::vector<Entry>;
    using const_iterator = const Entry*;

    AnyCodableMap();
    AnyCodableMap(const AnyCodableMap& other);
    AnyCodableMap(AnyCodableMap&& other) noexcept;
    AnyCodableMap& operator=(const AnyCodableMap& other);
    AnyCodableMap& operator=(AnyCodableMap&& other) noexcept;
    ~AnyCodableMap();
    AnyCodableMap(std::initializer_list<std::pair<const QString, AnyCodable>> entries);
    // Entries in any order; of a key given twice the last value holds.
    explicit AnyCodableMap(Storage entries);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    const AnyCodable* find(const QString& key) const;
    // Safe to call from several threads at once, as any const use is.
    const_iterator begin() const { return entries(); }
    const_iterator end() const { return entries() + m_size; }

    // Copy-on-write edits.
    void insert_or_assign(const QString& key, AnyCodable value);
    void erase(const QString& key);

    static AnyCodableMap decode(const ValueReader& v);
    void encode(ValueWriter& w) const;

    friend bool operator==(const AnyCodableMap& a, const AnyCodableMap& b);
    void hash(Hasher& h) const;

  private:
    // Takes the first `size` entries of `block`, in any order; of a key given twice the last value
    // holds when `keepLast`, else the first.
    AnyCodableMap(std::shared_ptr<Entry[]> block, std::size_t size, bool keepLast);
    static AnyCodableMap decodeEntries(const KeyedReader& object);
    const Entry* entries() const;
    // The map with its entries made, if it has them: this one, or the one made of its packed bytes.
    const AnyCodableMap* withEntriesMade() const;
    // The map with its entries made, for a look that keeps none: this one when it has them, else one
    // made in `made` from the packed bytes.
    const AnyCodableMap& withEntries(std::optional<AnyCodableMap>& made) const;
    AnyCodableMap unpacked() const;
    void dropPacked() noexcept;

    // The four forms a map takes, told by which of m_entries, m_packed and m_unpacked it holds:
    //   empty       none of them
    //   entries     m_entries alone: made, or read from a parsed document, or edited
    //   packed      m_packed alone: read from the bytes, its entries not made yet
    //   packedMade  m_packed, with its entries made: owned in m_unpacked, made by this copy when first
    //               asked for, or shared in m_entries by a copy taken of a map that had made them
    // Only the packed form changes under a const use, to packedMade, once (see entries()); an edit
    // makes any form entries, or empty.
    enum class Form { empty, entries, packed, packedMade };
    Form form() const;
    bool isPacked() const { return !m_packed.isNull(); }

    // The entries in key order, each key once, in one block with the count of those who share it
    // (the block may hold more entries than the map, left empty).
    std::shared_ptr<const Entry[]> m_entries;
    // The number of entries. Of a packed map, the number of its members: exact, since bytes are packed
    // only of a map that gives each name once (see decode), so that each member is one entry.
    std::size_t m_size = 0;
    // A map read from the bytes: its compact JSON, and the map with its entries made of it.
    QByteArray m_packed;
    mutable std::atomic<const AnyCodableMap*> m_unpacked{nullptr};
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::AnyCodable)
TK_STD_HASH(tarvik::model::AnyCodableMap)
