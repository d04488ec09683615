#include "widgets/markdown/InlineMarkdown.h"

#include "widgets/links/WidgetLinks.h"

#include <optional>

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
    // The end of a backtick run of exactly `count` starting at or after `from`, or -1.
    qsizetype closingBackticks(qsizetype from, qsizetype end, qsizetype count) const {
        qsizetype i = from;
        while (i < end) {
            if (m_text.at(i) != u'`') {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < end && m_text.at(j) == u'`')
                ++j;
            if (j - i == count)
                return i;
            i = j;
        }
        return -1;
    }

    // Where `delimiter` closes a span opened just before `from`: not after a space, not inside a
    // code span, and with something between.
    qsizetype closing(qsizetype from, qsizetype end, QStringView delimiter) const {
        qsizetype i = from;
        while (i + delimiter.size() <= end) {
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
        return -1;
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
                const qsizetype close = m_text.indexOf(u'>', i + 1);
                if (close > i + 1 && close < end) {
                    const QString target = m_text.mid(i + 1, close - i - 1);
                    if (!target.contains(u' ') && !target.contains(u'\n') && target.contains(u':')) {
                        flush(i);
                        emitTarget(target, target, out, lastWasSpace);
                        i = close + 1;
                        plainStart = i;
                        continue;
                    }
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
        int nesting = 0;
        qsizetype i = open + 1;
        for (; i < end; ++i) {
            const QChar c = m_text.at(i);
            if (c == u'\\') {
                ++i;
                continue;
            }
            if (c == u'[')
                ++nesting;
            else if (c == u']' && nesting-- == 0)
                break;
        }
        if (i >= end || i + 1 >= end || m_text.at(i + 1) != u'(')
            return std::nullopt;
        const qsizetype labelEnd = i;
        qsizetype j = i + 2;
        QString target;
        if (j < end && m_text.at(j) == u'<') {
            const qsizetype close = m_text.indexOf(u'>', j + 1);
            if (close < 0 || close >= end)
                return std::nullopt;
            target = m_text.mid(j + 1, close - j - 1);
            j = close + 1;
        } else {
            int parens = 0;
            const qsizetype start = j;
            for (; j < end; ++j) {
                const QChar c = m_text.at(j);
                if (c == u' ' || c == u'\n')
                    break;
                if (c == u'(')
                    ++parens;
                else if (c == u')' && parens-- == 0)
                    break;
            }
            target = m_text.mid(start, j - start);
        }
        // An optional title, then ")".
        while (j < end && m_text.at(j) == u' ')
            ++j;
        if (j < end && (m_text.at(j) == u'"' || m_text.at(j) == u'\'')) {
            const qsizetype close = m_text.indexOf(m_text.at(j), j + 1);
            if (close < 0 || close >= end)
                return std::nullopt;
            j = close + 1;
            while (j < end && m_text.at(j) == u' ')
                ++j;
        }
        if (j >= end || m_text.at(j) != u')')
            return std::nullopt;
        return Link{open + 1, labelEnd, target, j + 1};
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
};

} // namespace

QString inlineMarkdown(const QString& text, const InlineMarkdownOptions& options) {
    return Parser(text, options).run();
}

} // namespace tarvik::widgets
