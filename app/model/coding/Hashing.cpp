#include "Hashing.h"

#include <QHash>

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

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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
    if (isPlainAscii(a) && isPlainAscii(b))
        return false;
    return canonicalText(a) == canonicalText(b);
}

bool utf8TextEquals(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (isPlainAscii(a) && isPlainAscii(b))
        return false;
    return canonicalText(fromUtf8(a)) == canonicalText(fromUtf8(b));
}

std::size_t utf8TextHash(std::string_view text) {
    if (isPlainAscii(text))
        return std::hash<std::string_view>{}(text);
    const QByteArray canonical = canonicalText(fromUtf8(text)).toUtf8();
    return std::hash<std::string_view>{}(std::string_view(canonical.constData(), canonical.size()));
}

void HashFeed<QString>::feed(Hasher& h, const QString& value) {
    h.combine(qHash(canonicalText(value)));
}

} // namespace tarvik::model
