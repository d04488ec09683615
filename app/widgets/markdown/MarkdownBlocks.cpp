/*
 * Turns a markdown string into variant maps, one per parsed block, that QML can read by key.
 * markdownRows parses the text and derives the inline options once, then markdownRow picks the
 * keys by the block's type and runs inlineMarkdown over its prose. Markdown::rows builds the
 * options for that path from plain QML arguments. No parsed text or row is kept between calls, so
 * the same text is parsed again each time.
 */
#include "widgets/markdown/MarkdownBlocks.h"

#include "model/coding/Formatting.h"
#include "widgets/document/ContentBlock.h"
#include "widgets/markdown/InlineMarkdown.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets {

namespace {

using widgets::ContentBlock;

QString alignmentName(ContentBlock::TableAlignment a) {
    switch (a) {
    case ContentBlock::TableAlignment::center:
        return u"center"_s;
    case ContentBlock::TableAlignment::right:
        return u"right"_s;
    case ContentBlock::TableAlignment::left:
    case ContentBlock::TableAlignment::none:
        break;
    }
    // Reached by left and none, so a column without a stated alignment is drawn as a left one.
    return u"left"_s;
}

// Pictures load only from the web, through the image cache (which never sends the token).
QString imageAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    // The host test drops relative paths such as "pics/a.png"; the scheme test below drops
    // "//host/a.png", which has a host but no scheme. Both give an empty string.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s ? url : QString();
}

} // namespace

InlineMarkdownOptions inlineOptionsOf(const MarkdownRowOptions& options) {
    InlineMarkdownOptions inlineOptions;
    // Only the note tile changes how links are written; regular and compact give the same inline
    // options.
    inlineOptions.underlineLinks = options.style == MarkdownStyle::noteTile;
    inlineOptions.underlineColor = options.underlineColor;
    inlineOptions.codeFontFamily = options.codeFontFamily;
    return inlineOptions;
}

// The branches exclude one another, and a block of no listed type still gets a row, so rows and
// blocks keep matching indexes.
QVariantMap markdownRow(const ContentBlock& block, const InlineMarkdownOptions& inlineOptions,
                        bool perfBaseline) {
    const auto styled = [&](const QString& text) { return inlineMarkdown(text, inlineOptions); };
    QVariantMap row;
    if (const auto* h = block.as<ContentBlock::Heading>()) {
        // Levels outside 1 to 4 are pulled to the nearest bound: a level 6 heading gets level 4.
        row = {{u"kind"_s, u"heading"_s},
               {u"level"_s, std::clamp(h->level, 1, 4)},
               {u"text"_s, styled(h->text)}};
    } else if (const auto* p = block.as<ContentBlock::Paragraph>()) {
        row = {{u"kind"_s, u"paragraph"_s}, {u"text"_s, styled(p->text)}};
    } else if (const auto* b = block.as<ContentBlock::BulletItem>()) {
        row = {{u"kind"_s, u"bullet"_s}, {u"marker"_s, u"\u2022"_s}, {u"text"_s, styled(b->text)}};
    } else if (const auto* n = block.as<ContentBlock::NumberedItem>()) {
        row = {{u"kind"_s, u"numbered"_s},
               {u"marker"_s, QString(QString::number(n->number) + u"."_s)},
               {u"text"_s, styled(n->text)}};
    } else if (const auto* c = block.as<ContentBlock::CodeBlock>()) {
        // The code goes in raw, without inlineMarkdown, so its asterisks and angle brackets are
        // neither styled nor escaped. A missing language becomes an empty string.
        row = {
            {u"kind"_s, u"code"_s}, {u"code"_s, c->code}, {u"language"_s, c->language.value_or(QString())}};
    } else if (const auto* q = block.as<ContentBlock::Blockquote>()) {
        row = {{u"kind"_s, u"quote"_s}, {u"text"_s, styled(q->text)}};
    } else if (const auto* i = block.as<ContentBlock::Image>()) {
        // An address that imageAddress refuses leaves "url" empty, but the row stays and still
        // carries its alt text.
        row = {{u"kind"_s, u"image"_s}, {u"url"_s, imageAddress(i->url)}, {u"alt"_s, i->alt}};
    } else if (const auto* t = block.as<ContentBlock::Table>()) {
        QVariantList headers;
        for (const auto& header : t->headers)
            headers.append(styled(header));
        QVariantList alignments;
        for (const auto a : t->alignments)
            alignments.append(alignmentName(a));
        QVariantList body;
        for (const auto& cells : t->rows) {
            QVariantList line;
            for (const auto& cell : cells)
                line.append(styled(cell));
            // The QVariant wrap keeps the table two-dimensional: appending a QVariantList directly
            // would pick the overload that splices its items in, so two rows of three cells would
            // become six entries instead of two.
            body.append(QVariant(line));
        }
        row = {{u"kind"_s, u"table"_s},
               {u"headers"_s, headers},
               {u"alignments"_s, alignments},
               {u"rows"_s, body}};
    } else if (block.is<ContentBlock::HorizontalRule>()) {
        row = {{u"kind"_s, u"rule"_s}};
    } else {
        row = {{u"kind"_s, u"empty"_s}};
    }
    // Set after the branches, so rows of every kind carry the key.
    row.insert(u"selectableHeading"_s, perfBaseline);
    return row;
}

QVariantList markdownRows(const QString& markdown, const MarkdownRowOptions& options) {
    const std::optional<int> limit = options.perfBaseline ? std::nullopt : options.maxBlocks;
    const auto blocks = widgets::parseBlocks(markdown, limit);
    const InlineMarkdownOptions inlineOptions = inlineOptionsOf(options);
    QVariantList rows;
    rows.reserve(qsizetype(blocks.size()));
    for (const auto& block : blocks)
        rows.append(markdownRow(block, inlineOptions, options.perfBaseline));
    return rows;
}

MarkdownStyle markdownStyleNamed(const QString& name) {
    // The match is exact and case-sensitive: "NoteTile" gives regular.
    return name == u"noteTile"_s  ? MarkdownStyle::noteTile
           : name == u"compact"_s ? MarkdownStyle::compact
                                  : MarkdownStyle::regular;
}

double zoomAfterPinch(double base, double magnification) {
    // From base 2, a magnification of 3 gives 6, cut to 5; one of 0.25 gives 0.5, raised to 1.
    return std::max(std::min(base * magnification, 5.0), 1.0);
}

double zoomAfterDoubleClick(double scale) {
    return scale > 1.0 ? 1.0 : 2.5;
}

QVariantList Markdown::rows(const QString& markdown, const QString& style, int maxBlocks,
                            const QColor& underlineColor) const {
    MarkdownRowOptions options;
    options.style = markdownStyleNamed(style);
    // Zero or less leaves maxBlocks unset, which is how the parser is told there is no limit.
    if (maxBlocks > 0)
        options.maxBlocks = maxBlocks;
    options.perfBaseline = model::isPerfBaseline();
    options.underlineColor = underlineColor;
    return markdownRows(markdown, options);
}

bool Markdown::openable(const QString& link) const {
    // Unlike imageAddress this asks for no host, since a mailto address has none. A relative link
    // has an empty scheme and is refused.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s);
}

} // namespace tarvik::widgets
