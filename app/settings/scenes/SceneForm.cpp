#include "settings/scenes/SceneForm.h"

#include <QTextBoundaryFinder>

namespace tarvik::settings::scenes {

QString trimmedName(const QString& name) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

int visibleLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<QString> tintFrom(const QVariant& value) {
    if (value.isValid() && !value.isNull() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

QVariant tintValue(const std::optional<QString>& tint) {
    return tint ? QVariant(*tint) : QVariant();
}

} // namespace tarvik::settings::scenes
