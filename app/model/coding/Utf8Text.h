#pragma once

#include "Coding.h"
#include "Hashing.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace tarvik::model {

// A long text kept as its UTF-8 bytes and made into a QString where it is read: for a text a record
// holds and seldom reads whole, such as a note's body, in half the room of a QString for most texts.
// Compares and hashes as texts in records do: canonically equivalent texts are equal.
class Utf8Text {
  public:
    Utf8Text() = default;
    explicit Utf8Text(const QString& text)
        : m_bytes(text.toUtf8()) {}
    explicit Utf8Text(std::string_view utf8)
        : m_bytes(utf8.data(), static_cast<qsizetype>(utf8.size())) {}

    QString text() const { return QString::fromUtf8(m_bytes); }
    std::string_view utf8() const { return {m_bytes.constData(), static_cast<std::size_t>(m_bytes.size())}; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    friend bool operator==(const Utf8Text& a, const Utf8Text& b) {
        return (a.m_bytes.constData() == b.m_bytes.constData() && a.m_bytes.size() == b.m_bytes.size()) ||
               utf8TextEquals(a.utf8(), b.utf8());
    }
    void hash(Hasher& h) const { h.combine(utf8TextHash(utf8())); }

  private:
    QByteArray m_bytes;
};

template <> struct Codec<Utf8Text> {
    static Utf8Text decode(const ValueReader& v) { return Utf8Text(v.utf8()); }
    static void encode(const Utf8Text& t, ValueWriter& w) { w.utf8(t.utf8()); }
};

} // namespace tarvik::model
