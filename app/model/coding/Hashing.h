#pragma once

#include "TKDate.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace tarvik::model {

// Texts are equal when their canonical (NFC) forms are: a precomposed accented letter equals its
// decomposed form. Everything else about texts is exact and case-sensitive.
bool textEquals(const QString& a, const QString& b);
// The NFC form of a text, cheap for plain ASCII.
QString canonicalText(const QString& text);
// The UTF-8 of a UTF-8 text's canonical form: the text itself when it already is canonical, else the
// form made anew into `made`, which holds it.
std::string_view canonicalUtf8(std::string_view utf8, QByteArray& made);
// The same equality for texts held as UTF-8, and a hash that texts equal so share.
bool utf8TextEquals(std::string_view a, std::string_view b);
std::size_t utf8TextHash(std::string_view text);

// Feeds values in order; equal values always feed alike.
class Hasher {
  public:
    void combine(std::size_t value) {
        m_state ^= value + 0x9e3779b97f4a7c15ULL + (m_state << 6) + (m_state >> 2);
    }
    std::size_t finalize() const { return m_state; }

  private:
    std::size_t m_state = 0xcbf29ce484222325ULL;
};

template <class T> struct HashFeed;

template <class T> void hashValue(Hasher& h, const T& value) {
    HashFeed<T>::feed(h, value);
}

template <class T>
concept HasHashMember = requires(const T& t, Hasher& h) {
    t.hash(h);
};

template <class T> struct HashFeed {
    static void feed(Hasher& h, const T& value) {
        if constexpr (HasHashMember<T>) {
            value.hash(h);
        } else if constexpr (std::is_enum_v<T>) {
            h.combine(static_cast<std::size_t>(value));
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
            h.combine(std::hash<double>{}(value == 0 ? 0.0 : static_cast<double>(value)));
        } else {
            h.combine(std::hash<T>{}(value));
        }
    }
};

template <> struct HashFeed<QString> { static void feed(Hasher& h, const QString& value); };

template <class T> struct HashFeed<std::optional<T>> {
    static void feed(Hasher& h, const std::optional<T>& value) {
        h.combine(value ? 1 : 0);
        if (value)
            hashValue(h, *value);
    }
};

template <class T> struct HashFeed<std::vector<T>> {
    static void feed(Hasher& h, const std::vector<T>& value) {
        h.combine(value.size());
        for (const auto& v : value)
            hashValue(h, v);
    }
};

template <class K, class V> struct HashFeed<std::map<K, V>> {
    static void feed(Hasher& h, const std::map<K, V>& value) {
        h.combine(value.size());
        for (const auto& [k, v] : value) {
            hashValue(h, k);
            hashValue(h, v);
        }
    }
};

template <class T> std::size_t hashOf(const T& value) {
    Hasher h;
    hashValue(h, value);
    return h.finalize();
}

// Field-by-field equality with canonical text equality at every depth.
template <class T> struct ValueEquality {
    static bool equal(const T& a, const T& b) { return a == b; }
};
template <> struct ValueEquality<QString> {
    static bool equal(const QString& a, const QString& b) { return textEquals(a, b); }
};
template <class T> bool valueEquals(const T& a, const T& b) {
    return ValueEquality<T>::equal(a, b);
}
template <class T> struct ValueEquality<std::optional<T>> {
    static bool equal(const std::optional<T>& a, const std::optional<T>& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || valueEquals(*a, *b);
    }
};
template <class T> struct ValueEquality<std::vector<T>> {
    static bool equal(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!valueEquals(a[i], b[i]))
                return false;
        return true;
    }
};
template <class K, class V> struct ValueEquality<std::map<K, V>> {
    static bool equal(const std::map<K, V>& a, const std::map<K, V>& b) {
        if (a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (!valueEquals(ia->first, ib->first) || !valueEquals(ia->second, ib->second))
                return false;
        return true;
    }
};

template <class Tuple> bool fieldsEqual(const Tuple& a, const Tuple& b) {
    return std::apply(
        [&](const auto&... xs) {
            return std::apply([&](const auto&... ys) { return (valueEquals(xs, ys) && ...); }, b);
        },
        a);
}

template <class Tuple> void hashFields(Hasher& h, const Tuple& t) {
    std::apply([&](const auto&... xs) { (hashValue(h, xs), ...); }, t);
}

} // namespace tarvik::model

// Declares equality and hashing over the listed fields, in declaration order.
#define TK_RECORD_FIELDS(Type, ...)                                                                          \
    auto tkFields() const {                                                                                  \
        return std::tie(__VA_ARGS__);                                                                        \
    }                                                                                                        \
    friend bool operator==(const Type& a, const Type& b) {                                                   \
        return ::tarvik::model::fieldsEqual(a.tkFields(), b.tkFields());                                     \
    }                                                                                                        \
    void hash(::tarvik::model::Hasher& h) const {                                                            \
        ::tarvik::model::hashFields(h, tkFields());                                                          \
    }

// std::hash for a type with a hash(Hasher&) member; use at global scope.
#define TK_STD_HASH(Type)                                                                                    \
    template <> struct std::hash<Type> {                                                                     \
        std::size_t operator()(const Type& v) const noexcept { return ::tarvik::model::hashOf(v); }          \
    };
