#include "widgets/document/ContentBlock.h"
#include "widgets/document/DocumentMarkdown.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using tarvik::widgets::ContentBlock;
using tarvik::widgets::DocumentSegment;
using tarvik::widgets::documentSegments;
using tarvik::widgets::LinkStyle;
using tarvik::widgets::parseBlocks;
using B = ContentBlock;
using A = ContentBlock::TableAlignment;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Pictures in the markdown as Qt's own reader, which draws it, finds them.
int picturesQtFinds(const QString& markdown) {
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pictures += it.fragment().charFormat().isImageFormat();
    return pictures;
}

struct ParseCase {
    const char* name;
    const char* markdown;
    std::vector<ContentBlock> blocks;
};

TEST(ParseBlocks, RecognisesEachKindOfLine) {
    const ParseCase cases[] = {
        {"empty text", "", {{B::Empty{}}}},
        {"headings up to four marks",
         "# One\n#### Four\n##### Five\n#NoSpace",
         {{B::Heading{1, q("One")}},
          {B::Heading{4, q("Four")}},
          {B::Paragraph{q("##### Five")}},
          {B::Paragraph{q("#NoSpace")}}}},
        {"bullets",
         "- a\n* b\n+ c\n-d",
         {{B::BulletItem{q("a")}},
          {B::BulletItem{q("b")}},
          {B::BulletItem{q("c")}},
          {B::Paragraph{q("-d")}}}},
        {"numbered items keep their number",
         "3. three\n12. twelve\n99999999999999999999. huge\n4.no space",
         {{B::NumberedItem{3, q("three")}},
          {B::NumberedItem{12, q("twelve")}},
          {B::NumberedItem{1, q("huge")}},
          {B::Paragraph{q("4.no space")}}}},
        {"a run of blank lines is one gap",
         "a\n\n\n  \nb",
         {{B::Paragraph{q("a")}}, {B::Empty{}}, {B::Paragraph{q("b")}}}},
        {"fenced code keeps its lines and language",
         "```cpp\nint x;\n\n# not a heading\n```\nafter",
         {{B::CodeBlock{q("int x;\n\n# not a heading"), q("cpp")}}, {B::Paragraph{q("after")}}}},
        {"an unclosed fence runs to the end", "```\ncode", {{B::CodeBlock{q("code"), std::nullopt}}}},
        {"quote, rule, picture",
         "> said\n---\n![Alt](https://x/p.png)",
         {{B::Blockquote{q("said")}}, {B::HorizontalRule{}}, {B::Image{q("Alt"), q("https://x/p.png")}}}},
        {"a table with alignments and short rows",
         "| A | B | C |\n|:--|:-:|--:|\n| 1 | 2 |\n| x \\| y | z | w |",
         {{B::Table{{q("A"), q("B"), q("C")},
                    {A::left, A::center, A::right},
                    {{q("1"), q("2"), q("")}, {q("x | y"), q("z"), q("w")}}}}}},
        {"a pipe line without a rule under it is text",
         "| not | a table |\nnext",
         {{B::Paragraph{q("| not | a table |")}}, {B::Paragraph{q("next")}}}},
        {"carriage returns are dropped",
         "# T\r\nbody\r\n",
         {{B::Heading{1, q("T")}}, {B::Paragraph{q("body")}}, {B::Empty{}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseBlocks(q(c.markdown)), c.blocks) << c.name;
}

TEST(ParseBlocks, LimitStopsAtTheBlockCountAndReadsOnly400CharactersEach) {
    EXPECT_EQ(parseBlocks(q("a\nb\nc\nd"), 2).size(), 2u);
    EXPECT_EQ(parseBlocks(q("a\nb"), 5).size(), 2u);
    EXPECT_TRUE(parseBlocks(q("a"), 0).empty());

    // One long line: with a limit of 1 only its first 400 characters are read.
    const QString longLine(1000, u'x');
    const auto cut = parseBlocks(longLine, 1);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].as<B::Paragraph>()->text.size(), 400);
    EXPECT_EQ(parseBlocks(longLine)[0].as<B::Paragraph>()->text.size(), 1000);

    // A fence cut by the window still ends as a code block.
    const QString fenced = u"```\n" + QString(900, u'y');
    EXPECT_TRUE(parseBlocks(fenced, 2)[0].is<B::CodeBlock>());
}

TEST(DocumentSegments, PicturesOnTheirOwnLineSplitTheText) {
    const auto segments =
        documentSegments(parseBlocks(q("# T\n- a\n- b\n![p](https://x/p.png)\nend")), LinkStyle::clickable);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].markdown, q("## T\n\n- a\n- b")); // headings a level lower in a tile
    EXPECT_EQ(segments[1], (DocumentSegment{DocumentSegment::Kind::image, {}, q("https://x/p.png"), q("p")}));
    EXPECT_EQ(segments[2].markdown, q("end"));
    EXPECT_TRUE(documentSegments(parseBlocks(q("")), LinkStyle::clickable).empty());
}

TEST(DocumentSegments, TextIsMadeSafeForTheRenderer) {
    struct Case {
        const char* name;
        const char* markdown;
        LinkStyle links;
        const char* expected;
    } cases[] = {
        {"raw HTML shows as text", "<script>alert(1)</script> <b>x</b>", LinkStyle::clickable,
         "\\<script\\>alert(1)\\</script\\> \\<b\\>x\\</b\\>"},
        {"an autolink is only text", "<https://x>", LinkStyle::clickable, "\\<https://x\\>"},
        {"inline pictures become their alternative text", "see ![chart](file:///etc/x.png) and ![r][ref]",
         LinkStyle::clickable, "see chart and r"},
        {"code spans draw as written", "use `a<b>` and ``x ` <i>`` here", LinkStyle::clickable,
         "use `a<b>` and ``x ` <i>`` here"},
        {"no picture inside a code span is touched", "`![a](u)`", LinkStyle::clickable, "`![a](u)`"},
        {"an open backtick run is only text", "a ` <b>", LinkStyle::clickable, "a ` \\<b\\>"},
        {"a picture with nested brackets", "x ![a[b]](file:///etc/passwd) y", LinkStyle::clickable,
         "x a[b] y"},
        {"a picture with parentheses in its address", "![p](file:///a(1).png)", LinkStyle::clickable, "p"},
        {"collapsed and shortcut references", "![r][] and ![s]", LinkStyle::clickable, "r and s"},
        {"a picture in a link", "[![i](file:///x)](https://x)", LinkStyle::clickable, "[i](https://x)"},
        {"an unclosed picture", "![a [b", LinkStyle::clickable, "\\![a [b"},
        {"an escaped bang", "\\![a](u)", LinkStyle::clickable, "\\![a](u)"},
        {"links stay links", "go [here](https://x)", LinkStyle::clickable, "go [here](https://x)"},
        {"note tiles underline link text", "go [here](https://x) now", LinkStyle::underlined,
         "go <u>here</u> now"},
        {"code is verbatim", "```\n<b>[a](b)</b>\n```", LinkStyle::underlined, "```\n<b>[a](b)</b>\n```"},
        {"a fence inside code gets a longer fence", "```\nx = '```'\n```", LinkStyle::clickable,
         "````\nx = '```'\n````"},
    };
    for (const auto& c : cases) {
        const auto segments = documentSegments(parseBlocks(q(c.markdown)), c.links);
        ASSERT_FALSE(segments.empty()) << c.name;
        EXPECT_EQ(segments[0].markdown, q(c.expected)) << c.name;
        EXPECT_EQ(picturesQtFinds(segments[0].markdown), 0) << c.name;
    }
    // A reference picture whose definition comes on a later line: text, and nothing to load.
    const auto referenced =
        documentSegments(parseBlocks(q("look ![r]\n\n[r]: file:///etc/passwd\n")), LinkStyle::clickable);
    for (const auto& segment : referenced)
        EXPECT_EQ(picturesQtFinds(segment.markdown), 0) << segment.markdown.toStdString();
    ASSERT_FALSE(referenced.empty());
    EXPECT_EQ(referenced[0].markdown.left(6), q("look r"));
    const auto table =
        documentSegments(parseBlocks(q("| a<b | [l](u) |\n|---|---|\n| p\\|q | 2 |")), LinkStyle::underlined);
    EXPECT_EQ(table[0].markdown, q("| a\\<b | <u>l</u> |\n| --- | --- |\n| p\\|q | 2 |"));
}

} // namespace
