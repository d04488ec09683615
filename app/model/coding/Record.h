#pragma once

// Records declared once. A regular record lists each of its fields once, with its key and its reading
// policy, and its decode, encode, equality and hash all come from that one list:
//
//   struct SceneLayerInfo {
//       QString id;
//       std::optional<QString> detail;
//       qint64 sortOrder = 0;
//       bool isPublic = false;
//
//       TK_RECORD(SceneLayerInfo,
//                 TK_FIELD(id, required),            // missing → keyNotFound, null → valueNotFound
//                 TK_FIELD(detail, optional),        // a std::optional: missing or null → nullopt
//                 TK_FIELD(sortOrder, default),      // missing or null → the member's initial value
//                 TK_FIELD_AS(isPublic, "is_public", lenient)) // any failure → the initial value
//   };
//   TK_STD_HASH(tarvik::model::SceneLayerInfo) // at global scope, when the record is hashed
//
// - The key is the member's name unless TK_FIELD_AS gives one; it is looked up and written through the
//   coding layer like any other key (snake_case members match with key conversion on).
// - A wrong kind of value fails `optional` and `default` fields; `lenient` swallows every failure,
//   a bad nested record included. The fallback of `default` and `lenient` is the member's initializer.
// - TK_FIELD_READ(member, key, policy) is read but never written (a value the server sends but does not
//   take back); TK_FIELD_WRITE(member, key) is written but never read.
// - Encoding writes the fields in list order; absent optionals are left out. It is made only where a
//   record is written, so a record read from the server alone costs nothing for it.
// - Equality is field by field with canonical text equality; the hash feeds every field in order.
//   `sameValue(other)` is that same comparison by name.
// - A record whose equality is an identity (same id) uses TK_RECORD_CODING instead: it gets decode,
//   encode and `sameValue` from the list, and writes its own operator== and hash. A hand-written record
//   of that kind lists its members in TK_VALUE_FIELDS for the same `sameValue`.
// - The record may add decode steps of its own with `static void tkAfterDecode(const KeyedReader&,
//   Type&)` and write steps with `void tkAfterEncode(KeyedWriter&) const`; both run after the list.
//
// Records that cannot be described so (members read out of another member's object, keys that depend
// on a value, several shapes on the wire) keep hand-written decode and encode, with a comment saying why.

#include "Coding.h"
#include "Hashing.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarvik::model {

enum class FieldPolicy { required, optional, lenient, withDefault };

enum class FieldDirection : unsigned char { both, readOnly, writeOnly };

template <class T> class SharedOptional;
class OptionalText;

// An optional field: a std::optional, a SharedOptional or an OptionalText (each read and written as a
// std::optional).
template <class U> struct IsStdOptional : std::false_type {};
template <class U> struct IsStdOptional<std::optional<U>> : std::true_type {};
template <class U> struct IsStdOptional<SharedOptional<U>> : std::true_type {};
template <> struct IsStdOptional<OptionalText> : std::true_type {};

template <class C, class M, FieldPolicy P, FieldDirection D = FieldDirection::both> struct RecordField {
    using Member = M;
    static constexpr FieldPolicy policy = P;
    static constexpr FieldDirection direction = D;
    M C::*member;
    std::string_view key;

    // Reads the member KeyedReader::locateKeys found for the key (nullptr: none; notLocated(): the key
    // is looked up here).
    void read(const KeyedReader& r, const void* v, C& out) const {
        M& m = out.*member;
        if constexpr (P == FieldPolicy::required) {
            m = r.decodeFound<M>(v, key);
        } else if constexpr (P == FieldPolicy::optional) {
            static_assert(IsStdOptional<M>::value, "an optional field is a std::optional");
            m = r.decodeFound<std::optional<typename M::value_type>>(v, key);
        } else if constexpr (P == FieldPolicy::withDefault) {
            static_assert(!IsStdOptional<M>::value, "a std::optional field is optional, not default");
            if (auto found = r.decodeFound<std::optional<M>>(v, key))
                m = std::move(*found);
        } else if constexpr (IsStdOptional<M>::value) {
            m = r.lenientFound<typename M::value_type>(v, key);
        } else {
            if (auto found = r.lenientFound<M>(v, key))
                m = std::move(*found);
        }
    }
    void write(KeyedWriter& w, const C& in) const { w.encode(key, in.*member); }
};

template <FieldPolicy P, FieldDirection D = FieldDirection::both, class C, class M>
constexpr RecordField<C, M, P, D> recordField(M C::*member, std::string_view key) {
    return {member, key};
}

template <class T>
concept HasAfterDecode = requires(const KeyedReader& r, T& t) {
    T::tkAfterDecode(r, t);
};
template <class T>
concept HasAfterEncode = requires(const T& t, KeyedWriter& w) {
    t.tkAfterEncode(w);
};

// The keys of a field list, in its order.
template <class Fields> RecordKeys recordKeysOf(const Fields& fields) {
    return std::apply(
        [](const auto&... f) { return RecordKeys(std::array<std::string_view, sizeof...(f)>{f.key...}); },
        fields);
}

// Reads the fields of a list into `out`: from an object read straight from the bytes, with every
// member found in one look over the object; otherwise key by key.
template <class T, class Fields> void decodeFields(const KeyedReader& r, T& out, const Fields& fields) {
    constexpr std::size_t count = std::tuple_size_v<Fields>;
    const void* found[count > 0 ? count : 1];
    if constexpr (count > 0 && count <= RecordKeys::kMaxKeys) {
        static const RecordKeys keys = recordKeysOf(fields);
        r.locateKeys(keys, found);
    } else {
        std::fill_n(found, count, KeyedReader::notLocated());
    }
    std::apply(
        [&](const auto&... f) {
            std::size_t i = 0;
            (
                [&] {
                    if constexpr (std::decay_t<decltype(f)>::direction != FieldDirection::writeOnly)
                        f.read(r, found[i], out);
                    ++i;
                }(),
                ...);
        },
        fields);
}

template <class T> T decodeRecord(const KeyedReader& r) {
    T out;
    decodeFields(r, out, T::tkFieldList());
    if constexpr (HasAfterDecode<T>)
        T::tkAfterDecode(r, out);
    return out;
}

template <class T> void encodeRecord(KeyedWriter& w, const T& in) {
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if constexpr (std::decay_t<decltype(f)>::direction != FieldDirection::readOnly)
                        f.write(w, in);
                }(),
                ...);
        },
        T::tkFieldList());
    if constexpr (HasAfterEncode<T>)
        in.tkAfterEncode(w);
}

template <class T> bool recordValuesEqual(const T& a, const T& b) {
    return std::apply([&](const auto&... f) { return (valueEquals(a.*(f.member), b.*(f.member)) && ...); },
                      T::tkFieldList());
}

template <class T> void hashRecordValue(Hasher& h, const T& v) {
    std::apply([&](const auto&... f) { (hashValue(h, v.*(f.member)), ...); }, T::tkFieldList());
}

} // namespace tarvik::model

#define TK_POLICY_required ::tarvik::model::FieldPolicy::required
#define TK_POLICY_optional ::tarvik::model::FieldPolicy::optional
#define TK_POLICY_lenient ::tarvik::model::FieldPolicy::lenient
#define TK_POLICY_default ::tarvik::model::FieldPolicy::withDefault

// One field: its member, read and written under the member's own name.
#define TK_FIELD(member, policy) ::tarvik::model::recordField<TK_POLICY_##policy>(&TKSelf::member, #member)
// One field under a key of its own.
#define TK_FIELD_AS(member, key, policy)                                                                     \
    ::tarvik::model::recordField<TK_POLICY_##policy>(&TKSelf::member, key)
// A field that is read but never written.
#define TK_FIELD_READ(member, key, policy)                                                                   \
    ::tarvik::model::recordField<TK_POLICY_##policy, ::tarvik::model::FieldDirection::readOnly>(             \
        &TKSelf::member, key)
// A field that is written but never read (its policy plays no part).
#define TK_FIELD_WRITE(member, key)                                                                          \
    ::tarvik::model::recordField<::tarvik::model::FieldPolicy::optional,                                     \
                                 ::tarvik::model::FieldDirection::writeOnly>(&TKSelf::member, key)

// Decode, encode and `sameValue` from the field list; equality and hash are the record's own.
#define TK_RECORD_CODING(Type, ...)                                                                          \
    using TKSelf = Type;                                                                                     \
    static constexpr auto tkFieldList() {                                                                    \
        return std::make_tuple(__VA_ARGS__);                                                                 \
    }                                                                                                        \
    static Type decode(const ::tarvik::model::KeyedReader& r) {                                              \
        return ::tarvik::model::decodeRecord<Type>(r);                                                       \
    }                                                                                                        \
    template <std::same_as<::tarvik::model::KeyedWriter> Writer> void encode(Writer& w) const {              \
        ::tarvik::model::encodeRecord(w, *this);                                                             \
    }                                                                                                        \
    template <std::same_as<Type> Other> bool sameValue(const Other& other) const {                           \
        return ::tarvik::model::recordValuesEqual(*this, other);                                             \
    }

// `sameValue(other)` over the listed members, for a hand-written record whose equality is an identity.
#define TK_VALUE_FIELDS(Type, ...)                                                                           \
    auto tkValueFields() const {                                                                             \
        return std::tie(__VA_ARGS__);                                                                        \
    }                                                                                                        \
    bool sameValue(const Type& other) const {                                                                \
        return ::tarvik::model::fieldsEqual(tkValueFields(), other.tkValueFields());                         \
    }

// Decode, encode, equality, `sameValue` and hash, all from the field list. Equality and hash are
// templates, made only where they are used, so a record whose members have none (a wire record that
// holds cells) still builds.
#define TK_RECORD(Type, ...)                                                                                 \
    TK_RECORD_CODING(Type, __VA_ARGS__)                                                                      \
    template <std::same_as<Type> Self> friend bool operator==(const Self& a, const Self& b) {                \
        return ::tarvik::model::recordValuesEqual(a, b);                                                     \
    }                                                                                                        \
    template <class H = ::tarvik::model::Hasher> void hash(H& h) const {                                     \
        ::tarvik::model::hashRecordValue(h, *this);                                                          \
    }
