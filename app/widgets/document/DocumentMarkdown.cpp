#include "widgets/document/DocumentMarkdown.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace tarvik::widgets {

namespace {

// The end of the bracketed text that opens at `open` ("[" ... "]", nested brackets and escapes
// counted), or -1 when it does not close.
qsizetype closingBracket(const QString& s, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The end of a link destination and title that open at `open` ("(" ... ")", nested parentheses,
// escapes and a destination in angle brackets counted), or -1.
qsizetype closingParenthesis(const QString& s, qsizetype open) {
    int depth = 0;
    bool angle = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\\') {
            ++i;
        } else if (angle) {
            angle = c != u'>';
        } else if (c == u'<' && i == open + 1) {
            angle = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The end of the code span whose backtick run starts at `at` (the index after its closing run),
// or -1 when no run of the same length closes it.
qsizetype codeSpanEnd(const QString& s, qsizetype at, qsizetype* runLength) {
    qsizetype run = 0;
    while (at + run < s.size() && s.at(at + run) == u'`')
        ++run;
    *runLength = run;
    for (qsizetype i = at + run; i < s.size();) {
        if (s.at(i) != u'`') {
            ++i;
            continue;
        }
        qsizetype other = 0;
        while (i + other < s.size() && s.at(i + other) == u'`')
            ++other;
        if (other == run)
            return i + other;
        i += other;
    }
    return -1;
}

// One line of inline markdown as the renderer may draw it, read as markdown reads it: code spans as
// they are (nothing in them is markup, so nothing is escaped there); elsewhere angle brackets
// escaped (raw HTML and autolinks become text), every picture, in any of its forms ("![a](u)",
// "![a][r]", "![a][]", "![a]", nested brackets), replaced by its alternative text, and on note
// tiles links drawn as underlined text.
QString safeInline(const QString& s, LinkStyle links) {
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < s.size()) {
            out += s.mid(i, 2);
            i += 2;
        } else if (c == u'`') {
            qsizetype run = 0;
            const qsizetype end = codeSpanEnd(s, i, &run);
            out += s.mid(i, end < 0 ? run : end - i);
            i = end < 0 ? i + run : end;
        } else if (c == u'<' || c == u'>') {
            out += u'\\';
            out += c;
            ++i;
        } else if (c == u'!' && i + 1 < s.size() && s.at(i + 1) == u'[') {
            const qsizetype close = closingBracket(s, i + 1);
            if (close < 0) {
                out += QStringLiteral("\\!"); // "!" then text: never the start of a picture
                ++i;
                continue;
            }
            qsizetype next = close + 1;
            if (next < s.size() && s.at(next) == u'(') {
                const qsizetype end = closingParenthesis(s, next);
                if (end >= 0)
                    next = end + 1;
            } else if (next < s.size() && s.at(next) == u'[') {
                const qsizetype end = closingBracket(s, next);
                if (end >= 0)
                    next = end + 1;
            }
            out += safeInline(s.mid(i + 2, close - i - 2), links);
            i = next;
        } else if (c == u'[' && links == LinkStyle::underlined) {
            const qsizetype close = closingBracket(s, i);
            const qsizetype end = close >= 0 && close + 1 < s.size() && s.at(close + 1) == u'('
                                      ? closingParenthesis(s, close + 1)
                                      : -1;
            if (end < 0) {
                out += c;
                ++i;
                continue;
            }
            // The only HTML the output holds is ours: every "<" of the text is escaped.
            out += QStringLiteral("<u>") + safeInline(s.mid(i + 1, close - i - 1), links) +
                   QStringLiteral("</u>");
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Whether Qt's own markdown reader, which draws the text, finds a picture in it.
bool holdsPicture(const QString& markdown) {
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    return false;
}

// Every character that markdown may read as markup, escaped: text that can only show as text.
QString plainMarkdown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && QStringLiteral("\\`*_{}[]<>()#+-.!|~&").contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QString cellText(const QString& text, LinkStyle links) {
    QString cell = safeInlineMarkdown(text, links);
    cell.replace(u'|', QStringLiteral("\\|"));
    return cell;
}

QString alignmentMark(ContentBlock::TableAlignment a) {
    switch (a) {
    case ContentBlock::TableAlignment::left:
        return QStringLiteral(":---");
    case ContentBlock::TableAlignment::center:
        return QStringLiteral(":---:");
    case ContentBlock::TableAlignment::right:
        return QStringLiteral("---:");
    case ContentBlock::TableAlignment::none:
        break;
    }
    return QStringLiteral("---");
}

QString fence(const QString& code) {
    QString marks = QStringLiteral("```");
    while (code.contains(marks))
        marks += u'`';
    return marks;
}

bool isListItem(const ContentBlock& b) {
    return b.is<ContentBlock::BulletItem>() || b.is<ContentBlock::NumberedItem>();
}

} // namespace

QString safeInlineMarkdown(const QString& text, LinkStyle links) {
    return safeInline(text, links);
}

std::vector<DocumentSegment> documentSegments(const std::vector<ContentBlock>& blocks, LinkStyle links) {
    std::vector<DocumentSegment> segments;
    QString text;
    const ContentBlock* previous = nullptr;
    const auto flush = [&] {
        if (!text.trimmed().isEmpty()) {
            // Nothing drawn as text may load anything: what Qt's reader still takes for a picture
            // (a form the line reader does not know) is drawn as plain text instead.
            if (holdsPicture(text))
                text = plainMarkdown(text);
            segments.push_back({DocumentSegment::Kind::text, text, {}, {}});
        }
        text.clear();
        previous = nullptr;
    };
    const auto append = [&](const ContentBlock& block, const QString& markdown) {
        if (previous)
            text +=
                isListItem(*previous) && isListItem(block) ? QStringLiteral("\n") : QStringLiteral("\n\n");
        text += markdown;
        previous = &block;
    };

    for (const ContentBlock& block : blocks) {
        const auto& v = block.value;
        if (const auto* h = std::get_if<ContentBlock::Heading>(&v)) {
            // Qt draws a level-1 heading at page-title size; in a tile, headings sit one level lower
            // (two on a note tile), which still keeps them apart from each other and from the text.
            const int written = qMin(h->level + (links == LinkStyle::underlined ? 2 : 1), 6);
            append(block, QString(written, u'#') + u' ' + safeInlineMarkdown(h->text, links));
        } else if (const auto* p = std::get_if<ContentBlock::Paragraph>(&v)) {
            append(block, safeInlineMarkdown(p->text, links));
        } else if (const auto* b = std::get_if<ContentBlock::BulletItem>(&v)) {
            append(block, QStringLiteral("- ") + safeInlineMarkdown(b->text, links));
        } else if (const auto* n = std::get_if<ContentBlock::NumberedItem>(&v)) {
            append(block,
                   QString::number(n->number) + QStringLiteral(". ") + safeInlineMarkdown(n->text, links));
        } else if (const auto* c = std::get_if<ContentBlock::CodeBlock>(&v)) {
            const QString marks = fence(c->code);
            // Code is shown verbatim: inside a fence nothing is markup.
            append(block,
                   marks + c->language.value_or(QString()).remove(u'`') + u'\n' + c->code + u'\n' + marks);
        } else if (const auto* q = std::get_if<ContentBlock::Blockquote>(&v)) {
            append(block, QStringLiteral("> ") + safeInlineMarkdown(q->text, links));
        } else if (const auto* img = std::get_if<ContentBlock::Image>(&v)) {
            flush();
            segments.push_back({DocumentSegment::Kind::image, {}, img->url, img->alt});
        } else if (const auto* t = std::get_if<ContentBlock::Table>(&v)) {
            QStringList lines;
            QStringList header, marks;
            for (std::size_t col = 0; col < t->headers.size(); ++col) {
                header << cellText(t->headers[col], links);
                marks << alignmentMark(col < t->alignments.size() ? t->alignments[col]
                                                                  : ContentBlock::TableAlignment::none);
            }
            lines << u"| " + header.join(QStringLiteral(" | ")) + u" |";
            lines << u"| " + marks.join(QStringLiteral(" | ")) + u" |";
            for (const auto& row : t->rows) {
                QStringList cells;
                for (const QString& cell : row)
                    cells << cellText(cell, links);
                lines << u"| " + cells.join(QStringLiteral(" | ")) + u" |";
            }
            append(block, lines.join(u'\n'));
        } else if (std::holds_alternative<ContentBlock::HorizontalRule>(v)) {
            append(block, QStringLiteral("---"));
        }
        // An empty block is the gap that separates the others; it adds nothing of its own.
    }
    flush();
    return segments;
}

} // namespace tarvik::widgets
