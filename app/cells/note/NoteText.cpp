/*
 * Reads values out of page messages and shapes note text with free functions that share no state.
 * Positions count UTF-16 units. uploadBlock looks at the characters on both sides of its range and
 * so relies on one that lies inside the text, which is what uploadInsertionRange returns for the
 * same text. The readers answer none for input they can't use and don't throw for it.
 */
#include "cells/note/NoteText.h"

#include "model/coding/CodingJSON.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

std::optional<qint64> payloadInteger(const QString& key, const std::optional<model::AnyCodable>& body) {
    if (!body)
        return std::nullopt;
    const auto* object = body->json().if_object();
    if (!object)
        return std::nullopt;
    // k owns the bytes the string_view points to, so it must live through the lookup.
    const QByteArray k = key.toUtf8();
    const auto* value = object->if_contains(std::string_view(k.constData(), std::size_t(k.size())));
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        // 9223372036854775807 still fits; one more gives none instead of wrapping to a negative
        // number.
        const auto u = value->get_uint64();
        return u <= std::uint64_t(std::numeric_limits<qint64>::max()) ? std::optional(qint64(u))
                                                                      : std::nullopt;
    }
    if (value->is_double()) {
        // -2.9 becomes -2. The upper test is >= because 2^63 is exact as a double while 2^63 - 1
        // isn't; the lower bound, -2^63, fits and is let through.
        const double d = std::trunc(value->get_double());
        // Outside the 64-bit range (and not finite): none.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    if (value->is_string()) {
        const auto& s = value->get_string();
        const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
        qsizetype i = 0;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (i == text.size())
            return std::nullopt;
        // toLongLong accepts white space around a number, so the characters are checked first:
        // "+12" gives 12, while "+", " 12" and "+-5" give none.
        for (qsizetype j = i; j < text.size(); ++j)
            if (text.at(j) < u'0' || text.at(j) > u'9')
                return std::nullopt;
        bool ok = false;
        const qint64 n = (text.startsWith(u'+') ? text.mid(1) : text).toLongLong(&ok, 10);
        return ok ? std::optional(n) : std::nullopt;
    }
    return std::nullopt;
}

namespace {

// `position` clamped to the text and moved back to the start of the character it falls in.
qsizetype snapped(const QString& text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == 0 || position == text.size())
        return position;
    // In "e", a combining accent and "x", position 1 falls inside the first character and goes
    // back to 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const qsizetype back = finder.toPreviousBoundary();
    return back < 0 ? 0 : back;
}

} // namespace

std::pair<qsizetype, qsizetype> uploadInsertionRange(const QString& text,
                                                     std::optional<qsizetype> selectionStart,
                                                     std::optional<qsizetype> selectionEnd) {
    if (!selectionStart || !selectionEnd)
        return {text.size(), text.size()};
    const qsizetype low = std::min(*selectionStart, *selectionEnd);
    const qsizetype high = std::max(*selectionStart, *selectionEnd);
    // Both ends only move back to a boundary, so low never passes high, and a selection inside one
    // character becomes an empty range. In "abc", the ends 9 and 1 give {1, 3}.
    return {snapped(text, low), snapped(text, high)};
}

// The range must lie within text, as the characters at first - 1 and second are read. Piece "P" at
// {1, 1} of "ab" gives "\n\nP\n\n"; at {2, 2} it gives "\n\nP\n".
QString uploadBlock(const QString& piece, const QString& text, std::pair<qsizetype, qsizetype> range) {
    QString block = piece;
    // A line feed that closes a CR LF pair doesn't count as one here, so two are added after it.
    if (range.first > 0)
        block.prepend(text.at(range.first - 1) == u'\n' &&
                              !(range.first >= 2 && text.at(range.first - 2) == u'\r')
                          ? u"\n"_s
                          : u"\n\n"_s);
    if (range.second < text.size())
        block.append(text.at(range.second) == u'\n' ? u"\n"_s : u"\n\n"_s);
    else
        block.append(u"\n"_s);
    return block;
}

QString markdownFileLink(const QString& name, const QString& url, bool image) {
    QString label;
    // A line break in the name becomes a space, so "a]\nb" gives the label "a\] b" on one line.
    for (const QChar c : name) {
        if (c == u'[' || c == u']' || c == u'\\')
            label += u'\\';
        label += c == u'\n' || c == u'\r' ? QChar(u' ') : c;
    }
    const bool wrap = url.contains(u' ') || url.contains(u'(') || url.contains(u')');
    QString target = url;
    // A raw ">" would end a target in angle brackets early, so both brackets are encoded before
    // the wrapping.
    target.replace(u"<"_s, u"%3C"_s).replace(u">"_s, u"%3E"_s);
    return (image ? u"!["_s : u"["_s) + label + u"]("_s + (wrap ? u"<"_s + target + u">"_s : target) + u")"_s;
}

namespace {

// Trims white space other than line breaks.
QString trimSpaces(const QString& line) {
    const auto isSpace = [](QChar c) {
        return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028);
    };
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isSpace(line[start]))
        ++start;
    while (end > start && isSpace(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

} // namespace

// "\n  # Plan \nbody" gives "Plan". The first non-blank line decides: "## Plan" fails the "# "
// test, and a bare "# " is trimmed to "#" and fails it too.
std::optional<QString> noteHeadingTitle(const QString& text) {
    for (const auto& piece : text.split(u'\n')) {
        const QString line = trimSpaces(piece);
        if (line.isEmpty())
            continue;
        if (!line.startsWith(u"# "_s))
            return std::nullopt;
        const QString title = trimSpaces(line.mid(2));
        if (title.isEmpty())
            return std::nullopt;
        return title;
    }
    return std::nullopt;
}

} // namespace tarvik::cells
