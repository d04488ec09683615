#pragma once

#include <memory>
#include <utility>

namespace tarvik::store {

// An immutable record shared between copies, changed only through edit() (copy on write). Copying
// costs one reference count, and two copies of one value compare equal without a look at the
// fields, so a scene of thousands of cells is copied and compared cheaply when few of them changed.
template <class T> class SharedValue {
  public:
    SharedValue()
        : m_value(empty()) {}
    SharedValue(T value) // NOLINT(google-explicit-constructor): a record stands for its shared form
        : m_value(std::make_shared<T>(std::move(value))) {}

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    const T& get() const { return *m_value; }
    // The record itself, for a holder outside the store to share: while it is held there, edit()
    // changes a copy.
    std::shared_ptr<const T> shared() const { return m_value; }

    // The value to change, private to this copy.
    T& edit() {
        if (m_value.use_count() != 1)
            m_value = std::make_shared<T>(*m_value);
        return *m_value;
    }

    bool sharesWith(const SharedValue& other) const { return m_value == other.m_value; }

    friend bool operator==(const SharedValue& a, const SharedValue& b) {
        return a.m_value == b.m_value || *a.m_value == *b.m_value;
    }

  private:
    static const std::shared_ptr<T>& empty() {
        static const auto value = std::make_shared<T>();
        return value;
    }

    std::shared_ptr<T> m_value;
};

} // namespace tarvik::store
