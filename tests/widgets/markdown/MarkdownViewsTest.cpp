/*
 * Checks the rows that markdownRows makes from a text, and the arithmetic of the zoom functions. A
 * row is a variant map whose "kind" entry tells which other keys matter, such as "level" for a
 * heading or "rows" for a table, so the tests read rows by key through two small helpers. Most
 * compare those values directly; the picture test instead hands the row's markup to QTextDocument
 * and looks at what the text engine makes of it.
 */
#include "widgets/markdown/MarkdownBlocks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tarvik::widgets;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives one entry per row, in order, so comparing the list checks the number of blocks as well as
// their kinds.
QStringList kinds(const QVariantList& rows) {
    QStringList out;
    for (const auto& row : rows)
        out << row.toMap().value(u"kind"_s).toString();
    return out;
}

// value(0) gives an invalid variant when there are no rows, which turns into an empty map rather
// than an out-of-range read. All options but the style keep their defaults.
QVariantMap first(const QString& markdown, MarkdownStyle style = MarkdownStyle::regular) {
    MarkdownRowOptions options;
    options.style = style;
    return markdownRows(markdown, options).value(0).toMap();
}

} // namespace

TEST(MarkdownRows, BlockLimitsAndTheBaseline) {
    // The same options object is changed step by step, so each check also runs under what the
    // earlier steps set.
    MarkdownRowOptions options;
    EXPECT_EQ(kinds(markdownRows(QString(), options)), QStringList{u"empty"_s});
    // Blank lines count towards the limit: the three blocks kept are "One", the empty line and
    // "Two", and "Three" is dropped.
    options.maxBlocks = 3;
    EXPECT_EQ(kinds(markdownRows(u"One\n\nTwo\n\nThree"_s, options)),
              (QStringList{u"paragraph"_s, u"empty"_s, u"paragraph"_s}));
    options.maxBlocks = 2;
    const auto rows = markdownRows(QString(900, u'x') + u"\n\nmore"_s, options);
    ASSERT_FALSE(rows.isEmpty());
    // Counting the x's, not the text's length, keeps the check independent of anything else the
    // shortened text may hold.
    EXPECT_EQ(rows[0].toMap().value(u"text"_s).toString().count(u'x'), 800);
    options.maxBlocks = 3;
    // The baseline overrides maxBlocks, which is still 3: four texts and the three blank lines
    // between them give all 7 rows.
    options.perfBaseline = true;
    const auto all = markdownRows(u"# Title\n\nOne\n\nTwo\n\nThree"_s, options);
    EXPECT_EQ(all.size(), 7);
    EXPECT_TRUE(all[0].toMap().value(u"selectableHeading"_s).toBool());
}

TEST(MarkdownRows, Kinds) {
    // No blank lines separate these blocks, so each line has to end the one before it. The three
    // fence lines fold into one row, making six rows of eight lines, and the dashes after the
    // quote are a rule, not an underline that makes a heading.
    const auto rows = markdownRows(u"## Sub\n- item\n7. seventh\n```sh\nls\n```\n> quoted\n---"_s, {});
    EXPECT_EQ(kinds(rows),
              (QStringList{u"heading"_s, u"bullet"_s, u"numbered"_s, u"code"_s, u"quote"_s, u"rule"_s}));
    EXPECT_EQ(rows[0].toMap().value(u"level"_s).toInt(), 2);
    EXPECT_EQ(rows[2].toMap().value(u"marker"_s).toString(), u"7."_s); // the written number, not renumbered
    EXPECT_EQ(rows[3].toMap().value(u"language"_s).toString(), u"sh"_s);
    EXPECT_EQ(rows[3].toMap().value(u"code"_s).toString(), u"ls"_s);
    EXPECT_EQ(first(u"```\nplain\n```"_s).value(u"language"_s).toString(), QString());
}

TEST(MarkdownRows, NothingRunsAndOnlyWebPicturesLoad) {
    const QString html =
        first(u"<script>alert(1)</script> <img src=x onerror=y>"_s).value(u"text"_s).toString();
    EXPECT_FALSE(html.contains(u"<script"_s)) << html.toStdString();
    EXPECT_FALSE(html.contains(u"<img"_s));
    const QString js = first(u"[click](javascript:alert(1))"_s).value(u"text"_s).toString();
    EXPECT_FALSE(js.contains(u"href"_s)) << js.toStdString();
    const QString tile =
        first(u"[site](https://example.org)"_s, MarkdownStyle::noteTile).value(u"text"_s).toString();
    EXPECT_FALSE(tile.contains(u"href"_s)) << tile.toStdString();
    EXPECT_TRUE(tile.contains(u"<u>"_s));
    EXPECT_TRUE(first(u"[site](https://example.org)"_s).value(u"text"_s).toString().contains(u"href"_s));
    struct Case {
        const char* markdown;
        const char* url;
    } cases[] = {
        {"![a](https://example.org/a.png)", "https://example.org/a.png"},
        {"![a](http://example.org/a.png)", "http://example.org/a.png"},
        {"![a](javascript:x)", ""},
        {"![a](relative/a.png)", ""},
        {"![a](file:///etc/passwd)", ""},
    };
    // A refused target still gives an image row, only with an empty url, so the block keeps its
    // place in the list.
    for (const auto& c : cases) {
        const auto row = first(QString::fromUtf8(c.markdown));
        EXPECT_EQ(row.value(u"kind"_s).toString(), u"image"_s) << c.markdown;
        EXPECT_EQ(row.value(u"url"_s).toString().toStdString(), c.url) << c.markdown;
    }
}

// Pictures the rich-text engine would load from a row's text, in any style.
TEST(MarkdownRows, PicturesInsideALineNeverReachTheTextEngine) {
    const char* texts[] = {
        "see ![chart](file:///etc/x.png) and ![r][ref]",
        "x ![a[b]](file:///etc/passwd) y",
        "[![i](https://e.org/i.png)](https://x)",
        "look ![r]\n\n[r]: file:///etc/passwd\n",
        "| a<b | ![p](https://e.org/p.png) |\n|---|---|\n| <img src=x> | 2 |",
        "- <img src=\"https://e.org/p.png\">",
    };
    for (const char* text : texts)
        for (const auto style : {MarkdownStyle::regular, MarkdownStyle::noteTile}) {
            MarkdownRowOptions options;
            options.style = style;
            for (const auto& row : markdownRows(QString::fromUtf8(text), options)) {
                const QVariantMap map = row.toMap();
                // Markup can sit in the row's own text, in a table's header cells or in its body
                // cells. Keys a row lacks read as empty lists, so other kinds add just their text.
                QStringList pieces{map.value(u"text"_s).toString()};
                for (const auto& h : map.value(u"headers"_s).toList())
                    pieces << h.toString();
                for (const auto& line : map.value(u"rows"_s).toList())
                    for (const auto& cell : line.toList())
                        pieces << cell.toString();
                for (const QString& piece : pieces) {
                    // Asking the engine's own parser catches whatever it would take for a picture,
                    // however the tag is spelt, while an escaped tag shown as text rightly counts
                    // as none.
                    QTextDocument document;
                    document.setHtml(piece);
                    int pictures = 0;
                    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                        for (auto it = block.begin(); !it.atEnd(); ++it)
                            pictures += it.fragment().charFormat().isImageFormat();
                    EXPECT_EQ(pictures, 0) << text << " -> " << piece.toStdString();
                }
            }
        }
}

TEST(MarkdownRows, TableAlignments) {
    const auto row = first(u"| a | b | c | d |\n|:--|:-:|--:|---|\n| 1 | 2 | 3 | 4 |"_s);
    ASSERT_EQ(row.value(u"kind"_s).toString(), u"table"_s);
    // A column without colons in the separator line falls back to left, and the separator itself
    // is not among the body rows.
    EXPECT_EQ(row.value(u"alignments"_s).toStringList(),
              (QStringList{u"left"_s, u"center"_s, u"right"_s, u"left"_s}));
    EXPECT_EQ(row.value(u"rows"_s).toList().size(), 1);
}

TEST(ZoomSheet, BoundsAndToggle) {
    struct Pinch {
        double base, magnification, result;
    } pinches[] = {{1, 2, 2}, {2, 1.5, 3}, {2, 3, 5}, {1, 0.5, 1}, {3, 0.1, 1}, {5, 1.2, 5}};
    // The product is held between 1 and 5: 2 × 3 gives 6 and comes back as 5, while 3 × 0.1 gives
    // 0.3 and comes back as 1.
    for (const auto& p : pinches)
        EXPECT_DOUBLE_EQ(zoomAfterPinch(p.base, p.magnification), p.result)
            << p.base << " × " << p.magnification;
    // Only the unzoomed state zooms in. Any larger factor tested goes back to 1, be it a slight
    // 1.2 left by a pinch or the 2.5 that a double click itself sets, so two double clicks from 1
    // end where they began.
    EXPECT_DOUBLE_EQ(zoomAfterDoubleClick(1.0), 2.5);
    EXPECT_DOUBLE_EQ(zoomAfterDoubleClick(1.2), 1.0);
    EXPECT_DOUBLE_EQ(zoomAfterDoubleClick(5.0), 1.0);
    EXPECT_DOUBLE_EQ(zoomAfterDoubleClick(2.5), 1.0);
}
