#pragma once

#include "Hashing.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace tarvik::model {

// An optional text in the size of the text alone: a null QString stands for "none", so a text that is
// there but empty is kept as a non-null empty one. Read, written, compared and hashed as a
// std::optional<QString>, and converts to and from one.
class OptionalText {
  public:
    using value_type = QString;

    OptionalText() = default;
    OptionalText(std::nullopt_t) {} // NOLINT: reads as "none", as for an optional
    OptionalText(QString text)      // NOLINT: converts like an optional's value
        : m_text(present(std::move(text))) {}
    template <class U>
    requires(std::is_constructible_v<QString, U&&> && !std::is_same_v<std::decay_t<U>, QString> &&
             !std::is_same_v<std::decay_t<U>, OptionalText> &&
             !std::is_same_v<std::decay_t<U>, std::nullopt_t>)
        OptionalText(U&& text) // NOLINT: converts like an optional's value
        : OptionalText(QString(std::forward<U>(text))) {}
    OptionalText(const std::optional<QString>& text) // NOLINT: takes an optional's value
        : m_text(text ? present(*text) : QString()) {}
    OptionalText(std::optional<QString>&& text) // NOLINT: takes an optional's value over
        : m_text(text ? present(std::move(*text)) : QString()) {}

    bool has_value() const { return !m_text.isNull(); }
    explicit operator bool() const { return has_value(); }
    const QString& operator*() const& { return m_text; }
    QString operator*() && { return std::move(m_text); }
    const QString* operator->() const { return &m_text; }
    const QString& value() const& {
        if (!has_value())
            throw std::bad_optional_access();
        return m_text;
    }
    template <class U> QString value_or(U&& fallback) const& {
        return has_value() ? m_text : QString(std::forward<U>(fallback));
    }
    template <class U> QString value_or(U&& fallback) && {
        return has_value() ? std::move(m_text) : QString(std::forward<U>(fallback));
    }
    void reset() { m_text = QString(); }
    QString& emplace(QString text) {
        m_text = present(std::move(text));
        return m_text;
    }

    operator std::optional<QString>() const& { // NOLINT: reads as the optional it stands for
        return has_value() ? std::optional<QString>(m_text) : std::nullopt;
    }
    operator std::optional<QString>() && { // NOLINT: reads as the optional it stands for
        return has_value() ? std::optional<QString>(std::move(m_text)) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, const OptionalText& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_text == b.m_text);
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, const QString& b) { return a.has_value() && a.m_text == b; }
    friend bool operator==(const OptionalText& a, const std::optional<QString>& b) {
        return a.has_value() == b.has_value() && (!b || a.m_text == *b);
    }

    // As an optional text's, so that a record's hash does not change with how it keeps the text.
    void hash(Hasher& h) const {
        h.combine(has_value() ? 1 : 0);
        if (has_value())
            hashValue(h, m_text);
    }

  private:
    static QString present(QString text) {
        return text.isNull() ? QString(QLatin1StringView("")) : std::move(text);
    }

    QString m_text;
};

template <> struct ValueEquality<OptionalText> {
    static bool equal(const OptionalText& a, const OptionalText& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || valueEquals(*a, *b);
    }
};

} // namespace tarvik::model
