/*
 * Pure text functions behind the writing-rules row and its editor: they summarise saved rules,
 * compare, count and cut a draft, and offer ready-made lines. Lengths are counted in grapheme
 * clusters, not in QString's UTF-16 units, so an emoji or accented letter counts once and is never
 * cut in half.
 */
#include "settings/personal/PersonRules.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::personal::rules {

const QStringList& allIdeas() {
    static const QStringList ideas{u"No em dashes."_s,         u"Short sentences."_s,
                                   u"Lead with the answer."_s, u"Plain words, no jargon."_s,
                                   u"No exclamation marks."_s, u"Sign mails with my first name."_s};
    return ideas;
}

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString trimBlanks(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.mid(start, end - start);
}

} // namespace

QString summary(const std::optional<QString>& rules) {
    if (!rules || rules->isEmpty())
        return u"Not set. Teach Tarvik how you write."_s;
    QStringList lines;
    const QString& text = *rules;
    qsizetype start = 0;
    // Runs one step past the end so that the last line is flushed without a break after it. For
    // "a\r\nb" the break at 1 pushes "a", the line feed is skipped, start becomes 3, and i = 4
    // pushes "b".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        if (i > start)
            lines.push_back(trimBlanks(text.mid(start, i - start)));
        // Carriage return and line feed together are one break.
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines.join(u"  \u00B7  "_s);
}

bool hasChanges(const QString& draft, const std::optional<QString>& rules) {
    // Only the draft is trimmed, so " a " counts as unchanged against the rules "a".
    return draft.trimmed() != rules.value_or(QString());
}

int characterCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0 and returns the end of each cluster, then -1: "ab" gives 1, 2, -1 and
    // counts 2.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

std::optional<QString> cutToLimit(const QString& text, int limit) {
    // Fewer code units than the limit cannot hold more characters.
    if (text.size() <= limit)
        return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype at = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return std::nullopt;
        at = next;
        ++count;
    }
    // Exactly at the limit nothing is cut. With limit 3, "abcd" stops at 3 and yields "abc", but
    // four units forming three characters stop at 4 and fit.
    if (at >= text.size())
        return std::nullopt;
    return text.left(at);
}

QStringList availableIdeas(const QString& draft) {
    QStringList ideas;
    for (const QString& idea : allIdeas()) {
        // Without its full stop an idea is also found inside a longer sentence: "no em dashes,
        // please" hides "No em dashes."
        if (!draft.contains(idea.chopped(1), Qt::CaseInsensitive))
            ideas.push_back(idea);
    }
    return ideas;
}

QString addIdea(const QString& draft, const QString& idea) {
    const QString trimmed = draft.trimmed();
    return trimmed.isEmpty() ? idea : trimmed + u'\n' + idea;
}

} // namespace tarvik::settings::personal::rules
