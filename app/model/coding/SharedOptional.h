#pragma once

#include "Hashing.h"

#include <memory>
#include <optional>
#include <utility>

namespace tarvik::model {

// An optional value kept behind one pointer and shared between copies: for a large member that most
// records lack, which would otherwise take its full size in every record. Setting it replaces the
// value; it is never changed in place. Equality, value equality and the hash are those of an optional
// of the value.
template <class T> class SharedOptional {
  public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {} // NOLINT: reads as "none", as for an optional
    SharedOptional(T value)           // NOLINT: converts like an optional's value
        : m_value(std::make_shared<const T>(std::move(value))) {}
    SharedOptional(std::optional<T>&& value) { // NOLINT: takes an optional's value over
        if (value)
            m_value = std::make_shared<const T>(std::move(*value));
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    void reset() { m_value.reset(); }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        if (a.m_value == b.m_value)
            return true;
        return a && b && *a == *b;
    }
    void hash(Hasher& h) const {
        h.combine(has_value() ? 1 : 0);
        if (m_value)
            hashValue(h, *m_value);
    }

  private:
    std::shared_ptr<const T> m_value;
};

template <class T> struct ValueEquality<SharedOptional<T>> {
    static bool equal(const SharedOptional<T>& a, const SharedOptional<T>& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || valueEquals(*a, *b);
    }
};

} // namespace tarvik::model
