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
    // Plain ASCII holds no combining marks: each unit is a character of its own, but for a line
    // end of CR and LF, which is one. Most titles are ASCII, and the boundary finder costs far more.
    const QChar* units = text.constData();
    qsizetype ascii = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i].unicode() >= 0x80) {
            ascii = -1;
            break;
        }
        if (!(units[i] == u'\n' && i > 0 && units[i - 1] == u'\r'))
            ++ascii;
    }
    if (ascii >= 0)
        return ascii;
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
