/*
 * Compares and hashes texts by their NFC form, for QString and for UTF-8 bytes. Equality and hash
 * go through the same canonical form, so equal texts hash alike within each representation. Plain
 * ASCII is its own NFC form and skips the normalising.
 */
#include "Hashing.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringDecoder>
#include <QVarLengthArray>

namespace tarvik::model {

namespace {
bool isPlainAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
bool isPlainAscii(std::string_view utf8) {
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QString canonicalText(const QString& text) {
    if (isPlainAscii(text))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

bool textEquals(const QString& a, const QString& b) {
    if (a == b)
        return true;
    // Both must be ASCII for the difference to be final: the Kelvin sign U+212A normalises to a
    // plain "K", so an ASCII text can equal one that is not.
    if (isPlainAscii(a) && isPlainAscii(b))
        return false;
    return canonicalText(a) == canonicalText(b);
}

std::string_view canonicalUtf8(std::string_view utf8, QByteArray& made) {
    if (isPlainAscii(utf8))
        return utf8;
    // Widened on the stack and normalised in place: a text already in canonical form (the usual case)
    // is its own bytes, without a block made for it.
    QVarLengthArray<char16_t, 256> wide(static_cast<qsizetype>(utf8.size()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QChar* begin = reinterpret_cast<const QChar*>(wide.data());
    const QChar* end =
        decoder.appendToBuffer(reinterpret_cast<QChar*>(wide.data()),
                               QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // Wraps the stack buffer without copying, so an unchanged result can be told by its data
    // pointer below. Neither string may outlive the buffer, which is why a changed form is copied
    // out into `made`.
    const QString text = QString::fromRawData(begin, end - begin);
    const QString canonical = text.normalized(QString::NormalizationForm_C);
    if (canonical.constData() == begin)
        return utf8;
    made = canonical.toUtf8();
    return std::string_view(made.constData(), static_cast<std::size_t>(made.size()));
}

bool utf8TextEquals(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (isPlainAscii(a) && isPlainAscii(b))
        return false;
    // One buffer for each side: with a shared one, the second conversion would replace the bytes
    // the first view points to.
    QByteArray madeA;
    QByteArray madeB;
    return canonicalUtf8(a, madeA) == canonicalUtf8(b, madeB);
}

std::size_t utf8TextHash(std::string_view text) {
    QByteArray made;
    return std::hash<std::string_view>{}(canonicalUtf8(text, made));
}

void HashFeed<QString>::feed(Hasher& h, const QString& value) {
    h.combine(qHash(canonicalText(value)));
}

} // namespace tarvik::model
