#include "widgets/document/DocumentMarkdown.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvik::widgets {

namespace {

// `![alt](…)` and `![alt][ref]` inside a line.
const QRegularExpression& inlinePicture() {
    static const QRegularExpression pattern(QStringLiteral(R"(!\[([^\]]*)\](?:\([^)]*\)|\[[^\]]*\]))"));
    return pattern;
}

// `[text](target)`, not preceded by "!".
const QRegularExpression& inlineLink() {
    static const QRegularExpression pattern(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    return pattern;
}

// Angle brackets start raw HTML and autolinks; written as escapes they are only text.
QString escapeHtml(QString text) {
    text.replace(u'<', QStringLiteral("\\<"));
    text.replace(u'>', QStringLiteral("\\>"));
    return text;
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
    QString out = escapeHtml(text);
    out.replace(inlinePicture(), QStringLiteral("\\1"));
    if (links == LinkStyle::underlined) {
        // The only HTML the output holds is ours: every "<" of the text was escaped above.
        out.replace(inlineLink(), QStringLiteral("<u>\\1</u>"));
    }
    return out;
}

std::vector<DocumentSegment> documentSegments(const std::vector<ContentBlock>& blocks, LinkStyle links) {
    std::vector<DocumentSegment> segments;
    QString text;
    const ContentBlock* previous = nullptr;
    const auto flush = [&] {
        if (!text.trimmed().isEmpty())
            segments.push_back({DocumentSegment::Kind::text, text, {}, {}});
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
