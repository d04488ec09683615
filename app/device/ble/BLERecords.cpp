/*
 * Converts between raw Bluetooth values and the text that the tools exchange. The functions keep
 * no state and can be called in any order. The backend also uses the output of uuidText as a map
 * key and for filter matching, so a change to its spelling affects lookups as well as what agents
 * read.
 */
#include "device/ble/BLERecords.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

QString hexString(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

// "0A ff" gives the bytes 0A and FF. "abc" fails for its odd length and "0x0A" for the x. Empty
// text is valid and gives an empty array, which differs from no value.
std::optional<QByteArray> bytesFromHex(const QString& text) {
    QString digits = text;
    digits.remove(u' ');
    if (digits.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(digits.size() / 2);
    auto nibble = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = nibble(digits[i]);
        const int low = nibble(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(static_cast<char>(high * 16 + low));
    }
    return out;
}

std::optional<QString> utf8Text(const QByteArray& bytes) {
    // With the stateless flag a sequence cut off at the end counts as an error instead of being
    // kept for a later call, so the bytes E2 82 alone give nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString uuidText(const QUuid& uuid) {
    const QString text = uuid.toString(QUuid::WithoutBraces).toUpper();
    // The suffix is the fixed part of the Bluetooth base UUID, so only the first eight digits
    // carry information. 0000180D gives "180D", while 12345678 stays at eight digits.
    if (text.endsWith(u"-0000-1000-8000-00805F9B34FB"_s)) {
        if (text.startsWith(u"0000"_s))
            return text.mid(4, 4);
        return text.left(8);
    }
    return text;
}

// Bits without a name here are skipped: 0x12 gives read and notify, and 0x13 gives the same two.
std::vector<QString> propertyNames(quint32 properties) {
    std::vector<QString> names;
    if (properties & 0x02)
        names.push_back(u"read"_s);
    if (properties & 0x08)
        names.push_back(u"write"_s);
    if (properties & 0x04)
        names.push_back(u"write-without-response"_s);
    if (properties & 0x10)
        names.push_back(u"notify"_s);
    if (properties & 0x20)
        names.push_back(u"indicate"_s);
    return names;
}

} // namespace tarvik::device
