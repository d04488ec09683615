#include "TextUnits.h"

#include <QTextBoundaryFinder>

namespace tarvik::model {

QStringList graphemes(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            out.push_back(text.mid(start, end - start));
        start = end;
    }
    return out;
}

qsizetype graphemeCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        if (finder.position() > 0)
            ++count;
    return count;
}

QString firstGraphemes(const QString& text, qsizetype count) {
    if (count <= 0 || text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (finder.position() > 0 && ++seen == count)
            return text.left(finder.position());
    }
    return text;
}

QString capitalizedFirst(const QString& word) {
    const QString first = firstGraphemes(word, 1);
    return first.toUpper() + word.mid(first.size());
}

} // namespace tarvik::model
