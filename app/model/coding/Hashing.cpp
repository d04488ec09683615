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

void HashFeed<QString>::feed(Hasher& h, const QString& value) {
    h.combine(qHash(canonicalText(value)));
}

} // namespace tarvik::model
