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
//
// The bytes are kept as read, and read as a document's texts always were (QString::fromUtf8): a byte
// order mark at their start is no part of the text. A text that begins with that character itself is
// kept behind one.
class Utf8Text {
  public:
    Utf8Text() = default;
    explicit Utf8Text(const QString& text)
        : m_bytes(bytesOf(text)) {}
    // Bytes as read from a document.
    explicit Utf8Text(std::string_view utf8)
        : m_bytes(utf8.data(), static_cast<qsizetype>(utf8.size())) {}

    QString text() const { return QString::fromUtf8(m_bytes); }
    // The text's own bytes: those kept, but for a byte order mark at their start.
    std::string_view utf8() const {
        const std::string_view kept(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()));
        return kept.starts_with(kByteOrderMark) ? kept.substr(kByteOrderMark.size()) : kept;
    }
    bool isEmpty() const { return utf8().empty(); }

    friend bool operator==(const Utf8Text& a, const Utf8Text& b) {
        return (a.m_bytes.constData() == b.m_bytes.constData() && a.m_bytes.size() == b.m_bytes.size()) ||
               utf8TextEquals(a.utf8(), b.utf8());
    }
    void hash(Hasher& h) const { h.combine(utf8TextHash(utf8())); }

  private:
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    static QByteArray bytesOf(const QString& text) {
        QByteArray bytes = text.toUtf8();
        if (text.startsWith(QChar(0xFEFF)))
            bytes.prepend(kByteOrderMark.data(), static_cast<qsizetype>(kByteOrderMark.size()));
        return bytes;
    }

    QByteArray m_bytes;
};

template <> struct Codec<Utf8Text> {
    static Utf8Text decode(const ValueReader& v) { return Utf8Text(v.utf8()); }
    static void encode(const Utf8Text& t, ValueWriter& w) { w.utf8(t.utf8()); }
};

} // namespace tarvik::model
