#include "widgets/markdown/InlineMarkdown.h"

#include "widgets/links/WidgetLinks.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets {

namespace {

bool isPunctuation(QChar c) {
    // ASCII punctuation: Qt counts some of it as symbols.
    return c.unicode() < 128 && (c.isPunct() || c.isSymbol());
}

// Text with its markup characters escaped and its white space kept (StyledText folds runs of
// spaces and ignores line breaks).
void appendEscaped(QString& out, QStringView text, bool& lastWasSpace) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\n':
            out += u"<br>"_s;
            break;
        case u' ':
            out += lastWasSpace ? u"&nbsp;"_s : u" "_s;
            break;
        case u'\t':
            out += u"&nbsp;&nbsp;&nbsp;&nbsp;"_s;
            break;
        default:
            out += c;
        }
        lastWasSpace = c == u' ' || c == u'\n' || c == u'\t';
    }
}

class Parser {
  public:
    Parser(const QString& text, const InlineMarkdownOptions& options)
        : m_text(text)
        , m_options(options) {}

    QString run() {
        QString out;
        bool lastWasSpace = true; // a leading space is kept too
        parse(0, m_text.size(), out, lastWasSpace, 0);
        return out;
    }

  private:
    // The start of the first run of exactly `count` backticks at or after `from` (the end of a run)
    // and before `end`, or -1. (No run crosses an `end`: each ends a span at a delimiter or "]".)
    // The runs of each length are listed once, so a run without its match costs a look-up, not a
    // scan to the end of the text.
    qsizetype closingBackticks(qsizetype from, qsizetype end, qsizetype count) const {
        if (!m_runsListed) {
            m_runsListed = true;
            for (qsizetype i = 0; i < m_text.size();) {
                if (m_text.at(i) != u'`') {
                    ++i;
                    continue;
                }
                qsizetype j = i;
                while (j < m_text.size() && m_text.at(j) == u'`')
                    ++j;
                m_runsByLength[j - i].push_back(i);
                i = j;
            }
        }
        const auto runs = m_runsByLength.find(count);
        if (runs == m_runsByLength.end())
            return -1;
        const auto at = std::lower_bound(runs->second.begin(), runs->second.end(), from);
        return at != runs->second.end() && *at < end ? *at : -1;
    }

    // The next `c` at or after `from`, or -1, from a table made on first use.
    qsizetype next(std::size_t table, QChar c, qsizetype from) const {
        std::vector<qsizetype>& at = m_next[table];
        if (at.empty()) {
            at.resize(std::size_t(m_text.size()) + 1, -1);
            for (qsizetype i = m_text.size(); i-- > 0;)
                at[std::size_t(i)] = m_text.at(i) == c ? i : at[std::size_t(i) + 1];
        }
        return from >= m_text.size() ? -1 : at[std::size_t(from)];
    }
    qsizetype nextGreater(qsizetype from) const { return next(0, u'>', from); }
    // The next blank that ends an address (a space or a line break).
    qsizetype nextBreak(qsizetype from) const {
        const qsizetype space = next(1, u' ', from), line = next(2, u'\n', from);
        return space < 0 ? line : line < 0 ? space : std::min(space, line);
    }

    // Past the spaces at `from` (not beyond `end`).
    qsizetype skipSpaces(qsizetype from, qsizetype end) const {
        std::vector<qsizetype>& runEnd = m_spaceRunEnd;
        if (runEnd.empty()) {
            runEnd.resize(std::size_t(m_text.size()) + 1);
            runEnd[std::size_t(m_text.size())] = m_text.size();
            for (qsizetype i = m_text.size(); i-- > 0;)
                runEnd[std::size_t(i)] = m_text.at(i) == u' ' ? runEnd[std::size_t(i) + 1] : i;
        }
        return from >= end ? from : std::min(runEnd[std::size_t(from)], end);
    }

    // Where a scan for "]" from `from` stops, nested brackets skipped and any character after a
    // backslash passed over: the "]" that closes one level, or the text's end. Every position's
    // answer follows from the ones after it, so one pass from the end gives them all.
    qsizetype labelEnd(qsizetype from) const {
        const qsizetype n = m_text.size();
        if (m_labelEnd.empty()) {
            m_labelEnd.resize(std::size_t(n) + 2, n);
            for (qsizetype i = n; i-- > 0;) {
                const QChar c = m_text.at(i);
                qsizetype stop;
                if (c == u'\\')
                    stop = i + 2 >= n ? n : m_labelEnd[std::size_t(i) + 2];
                else if (c == u']')
                    stop = i;
                else if (c == u'[') {
                    const qsizetype inner = m_labelEnd[std::size_t(i) + 1];
                    stop = inner >= n ? n : m_labelEnd[std::size_t(inner) + 1];
                } else
                    stop = m_labelEnd[std::size_t(i) + 1];
                m_labelEnd[std::size_t(i)] = stop;
            }
        }
        return from >= n ? n : m_labelEnd[std::size_t(from)];
    }

    // Where a link target that starts at `from` ends: at a space or line break, or at the ")" that
    // closes one more than it opened; the text's end when neither comes. Made like labelEnd.
    qsizetype targetEnd(qsizetype from) const {
        const qsizetype n = m_text.size();
        if (m_targetEnd.empty()) {
            m_targetEnd.resize(std::size_t(n) + 2, n);
            for (qsizetype i = n; i-- > 0;) {
                const QChar c = m_text.at(i);
                qsizetype stop;
                if (c == u' ' || c == u'\n' || c == u')')
                    stop = i;
                else if (c == u'(') {
                    const qsizetype inner = m_targetEnd[std::size_t(i) + 1];
                    stop =
                        inner >= n || m_text.at(inner) != u')' ? inner : m_targetEnd[std::size_t(inner) + 1];
                } else
                    stop = m_targetEnd[std::size_t(i) + 1];
                m_targetEnd[std::size_t(i)] = stop;
            }
        }
        return from >= n ? n : m_targetEnd[std::size_t(from)];
    }

    // Which of the five delimiters ("*", "**", "_", "__", "~~") a text is.
    static std::size_t delimiterIndex(QStringView delimiter) {
        const QChar c = delimiter.front();
        const std::size_t base = c == u'*' ? 0 : c == u'_' ? 2 : 4;
        return c == u'~' ? base : base + std::size_t(delimiter.size() - 1);
    }

    // Where `delimiter` closes a span opened just before `from`: not after a space, not inside a
    // code span, and with something between.
    //
    // The scan is a function of where it stands alone (past its first step), so a scan that reaches
    // a place an earlier scan for the same delimiter and end passed on its way to finding nothing
    // finds nothing too: each failed scan marks what it passed, and no place is passed twice. (That
    // keeps a text full of openers without closers linear; a mark of another end is left alone.)
    qsizetype closing(qsizetype from, qsizetype end, QStringView delimiter) const {
        // (The marks are made on the first failure; the places passed go into one kept list.)
        std::vector<qsizetype>& failedFor = m_failedScan[delimiterIndex(delimiter)];
        std::vector<qsizetype>& passed = m_passed;
        passed.clear();
        const auto fail = [&] {
            if (failedFor.empty())
                failedFor.resize(std::size_t(m_text.size()) + 1, -1);
            for (const qsizetype at : passed)
                failedFor[std::size_t(at)] = end;
            return qsizetype(-1);
        };
        qsizetype i = from;
        while (i + delimiter.size() <= end) {
            if (i > from) {
                if (!failedFor.empty() && failedFor[std::size_t(i)] == end)
                    return fail();
                passed.push_back(i);
            }
            const QChar c = m_text.at(i);
            if (c == u'\\') {
                i += 2;
                continue;
            }
            if (c == u'`') {
                qsizetype j = i;
                while (j < end && m_text.at(j) == u'`')
                    ++j;
                const qsizetype close = closingBackticks(j, end, j - i);
                i = close < 0 ? j : close + (j - i);
                continue;
            }
            if (QStringView(m_text).mid(i, delimiter.size()) == delimiter && i > from &&
                !m_text.at(i - 1).isSpace()) {
                // "**" closes strong, not a lone "*" inside it.
                const qsizetype after = i + delimiter.size();
                if (delimiter.size() == 1 && after < end && m_text.at(after) == delimiter.at(0)) {
                    i = after + 1;
                    continue;
                }
                return i;
            }
            ++i;
        }
        return fail();
    }

    void parse(qsizetype begin, qsizetype end, QString& out, bool& lastWasSpace, int depth) {
        qsizetype plainStart = begin;
        const auto flush = [&](qsizetype upTo) {
            if (upTo > plainStart)
                appendEscaped(out, QStringView(m_text).mid(plainStart, upTo - plainStart), lastWasSpace);
        };
        qsizetype i = begin;
        while (i < end) {
            const QChar c = m_text.at(i);
            // Escapes.
            if (c == u'\\' && i + 1 < end && isPunctuation(m_text.at(i + 1))) {
                flush(i);
                appendEscaped(out, QStringView(m_text).mid(i + 1, 1), lastWasSpace);
                i += 2;
                plainStart = i;
                continue;
            }
            // Code spans.
            if (c == u'`') {
                qsizetype j = i;
                while (j < end && m_text.at(j) == u'`')
                    ++j;
                const qsizetype close = closingBackticks(j, end, j - i);
                if (close < 0) {
                    i = j; // a run without its match stays literal
                    continue;
                }
                flush(i);
                QStringView code = QStringView(m_text).mid(j, close - j);
                if (code.size() >= 2 && code.front() == u' ' && code.back() == u' ' &&
                    code.trimmed().size() > 0)
                    code = code.mid(1, code.size() - 2);
                out += u"<font face=\""_s + m_options.codeFontFamily.toHtmlEscaped() + u"\">"_s;
                appendEscaped(out, code, lastWasSpace);
                out += u"</font>"_s;
                i = close + (j - i);
                plainStart = i;
                continue;
            }
            // Strong, emphasis, strikethrough.
            if (depth < 16 && (c == u'*' || c == u'_' || c == u'~')) {
                const bool doubled = i + 1 < end && m_text.at(i + 1) == c;
                if (c == u'~' && !doubled) {
                    ++i;
                    continue;
                }
                const QString delimiter = doubled ? QString(2, c) : QString(1, c);
                const qsizetype open = i + delimiter.size();
                // An opener is followed by a non-space; "_" inside a word does not open.
                const bool canOpen = open < end && !m_text.at(open).isSpace() &&
                                     !(c == u'_' && i > begin && m_text.at(i - 1).isLetterOrNumber());
                qsizetype close = canOpen ? closing(open, end, delimiter) : -1;
                // A longer run closes at its end ("***both***": strong around emphasis).
                while (close > open && close + delimiter.size() < end &&
                       m_text.at(close + delimiter.size()) == c)
                    ++close;
                if (close > open) {
                    flush(i);
                    const QString tag = c == u'~' ? u"s"_s : doubled ? u"b"_s : u"i"_s;
                    out += u"<"_s + tag + u">"_s;
                    parse(open, close, out, lastWasSpace, depth + 1);
                    out += u"</"_s + tag + u">"_s;
                    i = close + delimiter.size();
                    plainStart = i;
                    continue;
                }
                i = open;
                continue;
            }
            // Links: [label](target) and <target>.
            if (c == u'[' && depth < 16) {
                if (const auto link = readLink(i, end)) {
                    flush(i);
                    emitLink(link->labelBegin, link->labelEnd, link->target, out, lastWasSpace, depth);
                    i = link->end;
                    plainStart = i;
                    continue;
                }
            }
            if (c == u'<') {
                const qsizetype close = nextGreater(i + 1);
                const qsizetype blank = nextBreak(i + 1);
                const qsizetype colon = next(3, u':', i + 1);
                if (close > i + 1 && close < end && (blank < 0 || blank > close) && colon >= 0 &&
                    colon < close) {
                    const QString target = m_text.mid(i + 1, close - i - 1);
                    flush(i);
                    emitTarget(target, target, out, lastWasSpace);
                    i = close + 1;
                    plainStart = i;
                    continue;
                }
            }
            ++i;
        }
        flush(end);
    }

    struct Link {
        qsizetype labelBegin;
        qsizetype labelEnd;
        QString target;
        qsizetype end;
    };

    std::optional<Link> readLink(qsizetype open, qsizetype end) const {
        const qsizetype i = labelEnd(open + 1);
        if (i >= end || i + 1 >= end || m_text.at(i + 1) != u'(')
            return std::nullopt;
        const qsizetype labelStop = i;
        qsizetype j = i + 2;
        // The target is cut out only once the whole link has read: a failed try costs no copy.
        qsizetype targetFrom = j, targetLength = 0;
        if (j < end && m_text.at(j) == u'<') {
            const qsizetype close = nextGreater(j + 1);
            if (close < 0 || close >= end)
                return std::nullopt;
            targetFrom = j + 1;
            targetLength = close - j - 1;
            j = close + 1;
        } else {
            j = std::min(targetEnd(j), end);
            targetLength = j - targetFrom;
        }
        // An optional title, then ")".
        j = skipSpaces(j, end);
        if (j < end && (m_text.at(j) == u'"' || m_text.at(j) == u'\'')) {
            const qsizetype close = next(m_text.at(j) == u'"' ? 4 : 5, m_text.at(j), j + 1);
            if (close < 0 || close >= end)
                return std::nullopt;
            j = skipSpaces(close + 1, end);
        }
        if (j >= end || m_text.at(j) != u')')
            return std::nullopt;
        return Link{open + 1, labelStop, m_text.mid(targetFrom, targetLength), j + 1};
    }

    void emitLink(qsizetype labelBegin, qsizetype labelEnd, QString target, QString& out, bool& lastWasSpace,
                  int depth) {
        target.replace(u' ', u"%20"_s); // "<a b>" targets may hold spaces
        const bool opens = WidgetLinks::openable(target);
        if (opens && m_options.underlineLinks)
            out += u"<u><font color=\""_s + m_options.underlineColor.name() + u"\">"_s;
        else if (opens)
            out += u"<a href=\""_s + target.toHtmlEscaped() + u"\">"_s;
        parse(labelBegin, labelEnd, out, lastWasSpace, depth + 1);
        if (opens)
            out += m_options.underlineLinks ? u"</font></u>"_s : u"</a>"_s;
    }

    void emitTarget(const QString& target, const QString& label, QString& out, bool& lastWasSpace) {
        const bool opens = WidgetLinks::openable(target);
        if (opens && m_options.underlineLinks)
            out += u"<u><font color=\""_s + m_options.underlineColor.name() + u"\">"_s;
        else if (opens)
            out += u"<a href=\""_s + target.toHtmlEscaped() + u"\">"_s;
        appendEscaped(out, label, lastWasSpace);
        if (opens)
            out += m_options.underlineLinks ? u"</font></u>"_s : u"</a>"_s;
    }

    const QString& m_text;
    const InlineMarkdownOptions& m_options;
    // Tables of where things are, each made on first use in one pass over the text.
    mutable bool m_runsListed = false;
    mutable std::map<qsizetype, std::vector<qsizetype>> m_runsByLength; // backtick runs' starts
    mutable std::array<std::vector<qsizetype>, 6> m_next;               // ">", " ", line break, ":", '"', "'"
    mutable std::vector<qsizetype> m_spaceRunEnd;
    mutable std::vector<qsizetype> m_labelEnd;
    mutable std::vector<qsizetype> m_targetEnd;
    // Per delimiter: the end of the failed scan that passed each place (-1: none did).
    mutable std::array<std::vector<qsizetype>, 5> m_failedScan;
    mutable std::vector<qsizetype> m_passed; // by the scan under way
};

} // namespace

QString inlineMarkdown(const QString& text, const InlineMarkdownOptions& options) {
    return Parser(text, options).run();
}

} // namespace tarvik::widgets
