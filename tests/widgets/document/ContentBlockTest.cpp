/*
 * Covers a document widget from its markdown to its rows: first the parser that turns text into a
 * list of blocks, then the model that draws rows from a payload, with no view involved. What the
 * model shows depends on its asset type, its full-content flag and its block limit, given through
 * setters or, for payload, name and type, through a whole cell. The tests change these inputs and
 * read back rows, flags, title and change signals.
 */
#include "widgets/document/ContentBlock.h"
#include "widgets/document/DocumentWidgetModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

using tarvik::widgets::ContentBlock;
using tarvik::widgets::DocumentWidgetModel;
using tarvik::widgets::parseBlocks;
using tarvik::widgets::WidgetAsset;
using tarvik::widgets::WidgetPayload;
using B = ContentBlock;
using A = ContentBlock::TableAlignment;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Pictures in the markdown as Qt's own reader, which draws it, finds them.
struct ParseCase {
    const char* name;
    const char* markdown;
    // Compared as a whole list, so the kind, content and order of the blocks all have to match.
    std::vector<ContentBlock> blocks;
};

// Text that only resembles a marker stays a paragraph with its marks kept, as "##### Five" and
// "-d" do. An item number too large to hold falls back to 1. Empty text gives one Empty block, not
// an empty list, and a newline at the end of the text also leaves an Empty block behind.
TEST(ParseBlocks, RecognisesEachKindOfLine) {
    // Table rows are filled up to the header's width: "| 1 | 2 |" under three columns gains an
    // empty third cell. An escaped pipe stays inside its cell, so "x \| y" is one cell holding "x
    // | y". Inside a fence nothing is interpreted, so blank lines and "#" lines come through
    // unchanged.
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
    // Zero is a real limit that yields nothing; leaving the argument out is what reads the whole
    // text.
    EXPECT_TRUE(parseBlocks(q("a"), 0).empty());

    // One long line: with a limit of 1 only its first 400 characters are read.
    const QString longLine(1000, u'x');
    const auto cut = parseBlocks(longLine, 1);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].as<B::Paragraph>()->text.size(), 400);
    // Without a limit there is no window, so the line comes through whole.
    EXPECT_EQ(parseBlocks(longLine)[0].as<B::Paragraph>()->text.size(), 1000);

    // A fence cut by the window still ends as a code block.
    const QString fenced = u"```\n" + QString(900, u'y');
    // A limit of 2 gives a window of 2 × 400 = 800 characters, short of the 904 in this text, so
    // the block has to be closed by the end of the window and not by a fence.
    EXPECT_TRUE(parseBlocks(fenced, 2)[0].is<B::CodeBlock>());
}

TEST(DocumentWidgetModel, NoteTilesDrawAtMost40BlocksOfTheirText) {
    // A note tile takes the smaller of 40 and its own limit: 12 stays 12, 90 becomes 40, and -1,
    // which sets no limit, gives 40. Full content turns the note tile off and lifts the limit.
    // Other types have just the limit they are given.
    struct Case {
        const char* type;
        bool fullContent;
        int maxVisibleBlocks;
        bool noteTile;
        int visibleBlocks; // 0: no limit
    } cases[] = {
        {"tarvik/note", false, -1, true, 40},  {"note", false, 12, true, 12},
        {"tarvik/notes", false, 90, true, 40}, {"tarvik/note", true, -1, false, 0},
        {"tarvik/doc", false, -1, false, 0},   {"tarvik/doc", false, 5, false, 5},
    };
    for (const auto& c : cases) {
        DocumentWidgetModel doc;
        doc.setAssetType(q(c.type));
        doc.setFullContent(c.fullContent);
        doc.setMaxVisibleBlocks(c.maxVisibleBlocks);
        doc.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"# T\n\nbody"})"));
        EXPECT_EQ(doc.isNoteTile(), c.noteTile) << c.type;
        EXPECT_EQ(doc.visibleBlocks(), c.visibleBlocks) << c.type;
        // The limits affect what is drawn; the markdown itself is handed back uncut.
        EXPECT_EQ(doc.markdown(), q("# T\n\nbody"));
        EXPECT_FALSE(doc.isEmpty());
    }
}

TEST(DocumentWidgetModel, RowsFollowTheViewsStyleAndLimit) {
    QString text = q("See [the page](https://e.org)");
    // Each round adds a gap and a paragraph, so the text comes to 1 + 60 × 2 = 121 blocks, well
    // past the tile's 40.
    for (int i = 0; i < 60; ++i)
        text += q("\n\nparagraph");
    // Returns a pointer because the model is a QObject, which can be neither copied nor moved.
    const auto load = [&](const char* type, bool full, int limit) {
        auto doc = std::make_unique<DocumentWidgetModel>();
        doc->setAssetType(q(type));
        doc->setFullContent(full);
        doc->setMaxVisibleBlocks(limit);
        // Lets Qt do the quoting and escaping: the text is written as a one-element array, then
        // the brackets are cut off both ends, leaving a JSON string to put after "content":.
        const QByteArray json =
            QByteArray(R"({"type":"document","content":)") +
            QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
            QByteArray("}");
        doc->setPayload(WidgetPayload::fromJson(json));
        return doc;
    };
    const auto tile = load("tarvik/note", false, -1);
    ASSERT_EQ(tile->rows().size(), 40);
    const QString tileLink = tile->rows()[0].toMap().value(q("text")).toString();
    EXPECT_FALSE(tileLink.contains(q("href"))) << tileLink.toStdString(); // underlined, inert
    EXPECT_TRUE(tileLink.contains(q("<u>")));
    const auto page = load("tarvik/doc", false, 5);
    ASSERT_EQ(page->rows().size(), 5);
    // The same link stays clickable on a page, where the tile only underlined it.
    EXPECT_TRUE(page->rows()[0].toMap().value(q("text")).toString().contains(q("href=\"https://e.org\"")));
    EXPECT_EQ(load("tarvik/note", true, 5)->rows().size(), 121); // the whole note, when it shows in full
}

TEST(DocumentWidgetModel, BlankTextIsEmptyAndACutTextIsTruncated) {
    DocumentWidgetModel doc;
    // Blank lines parse to a gap block, yet a document made of nothing else counts as empty, just
    // like one with no content field.
    doc.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"\n\n  \n"})"));
    EXPECT_TRUE(doc.isEmpty());
    doc.setPayload(WidgetPayload::fromJson(R"({"type":"document"})"));
    EXPECT_TRUE(doc.isEmpty());
    doc.setMaxVisibleBlocks(2);
    // Gaps count as blocks, so this text has five: a, gap, b, gap, c. A limit of 2 cuts it, while
    // a limit of exactly 5 does not.
    doc.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"a\n\nb\n\nc"})"));
    EXPECT_TRUE(doc.truncated());
    // Changing the limit alone is enough to update the flag; the payload need not be set again.
    doc.setMaxVisibleBlocks(5);
    EXPECT_FALSE(doc.truncated());
}

// Models share what they read of a text: each still draws the rows of its own inputs, whichever model
// read the text first and in whatever order the inputs change.
TEST(DocumentWidgetModel, SharedReadingsFollowEachModelsInputs) {
    const char* payload = R"({"type":"document","content":"See [the page](https://e.org)\n\nb\n\nc"})";
    // Gives an empty string when there are no rows, so a broken model fails an expectation instead
    // of indexing past the end of the list.
    const auto firstText = [](const DocumentWidgetModel& doc) {
        return doc.rows().isEmpty() ? QString() : doc.rows()[0].toMap().value(q("text")).toString();
    };
    DocumentWidgetModel tile;
    tile.setAssetType(q("tarvik/note"));
    tile.setUnderlineColor(QColor(q("#112233")));
    tile.setPayload(WidgetPayload::fromJson(payload));
    // Same text and type as the first model but another underline colour: rows shared by text
    // alone would show the first model's colour here.
    DocumentWidgetModel other;
    other.setAssetType(q("tarvik/note"));
    other.setUnderlineColor(QColor(q("#445566")));
    other.setPayload(WidgetPayload::fromJson(payload));
    EXPECT_TRUE(firstText(tile).contains(q("#112233"))) << firstText(tile).toStdString();
    EXPECT_TRUE(firstText(other).contains(q("#445566"))) << firstText(other).toStdString();

    DocumentWidgetModel page;
    page.setPayload(WidgetPayload::fromJson(payload));
    EXPECT_TRUE(firstText(page).contains(q("href=")));
    page.setMaxVisibleBlocks(1);
    EXPECT_EQ(page.rows().size(), 1);
    EXPECT_TRUE(page.truncated());
    page.setMaxVisibleBlocks(-1);
    // Both draw all five blocks: the page has no limit again, and the tile's 40 is not reached.
    EXPECT_EQ(page.rows().size(), tile.rows().size());
    EXPECT_FALSE(page.truncated());

    // New text, then the first text again.
    tile.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"other"})"));
    EXPECT_EQ(firstText(tile), q("other"));
    tile.setPayload(WidgetPayload::fromJson(payload));
    // Coming back to a text read earlier has to bring back this model's colour, not the other's.
    EXPECT_TRUE(firstText(tile).contains(q("#112233")));
    tile.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"  "})"));
    EXPECT_TRUE(tile.isEmpty());
}

// A grid tile hands its document the whole cell: payload, name and type change together, once, and
// win over the ones given one by one until the cell is taken away.
TEST(DocumentWidgetModel, ACellGivesItsPayloadNameAndTypeInOneChange) {
    // Pastes its arguments into the JSON unescaped, so they must not contain quotes, backslashes
    // or line breaks.
    const auto cell = [](const char* name, const char* type, const char* content) {
        const QByteArray json = QByteArray(R"({"id": "c", "name": ")") + name +
                                R"(", "createdAt": "2026-01-01T00:00:00.000Z", "type": ")" + type +
                                R"(", "widgetData": {"type": "document", "content": ")" + content + R"("}})";
        return WidgetAsset::fromJson(json);
    };
    DocumentWidgetModel doc;
    doc.setAssetName(q("Given"));
    doc.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"given text"})"));
    // Attached after the name and payload are given, so their signals stay out of the counts
    // below.
    QSignalSpy changes(&doc, &DocumentWidgetModel::changed);

    doc.setCell(cell("Standup", "tarvik/note", "standup text"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(doc.isNoteTile());
    EXPECT_EQ(doc.title(), q("Standup"));
    EXPECT_EQ(doc.markdown(), q("standup text"));

    // Handed another cell: a plain document now.
    doc.setCell(cell("Plan", "tarvik/doc", "plan text"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(doc.isNoteTile());
    EXPECT_EQ(doc.title(), q("Plan"));
    EXPECT_EQ(doc.markdown(), q("plan text"));

    // The same cell again changes nothing; a payload given meanwhile is not drawn.
    doc.setCell(cell("Plan", "tarvik/doc", "plan text"));
    // The cell was parsed afresh from the same JSON, so a new object with equal content must not
    // raise a signal.
    EXPECT_EQ(changes.count(), 2);
    doc.setPayload(WidgetPayload::fromJson(R"({"type":"document","content":"later text"})"));
    EXPECT_EQ(doc.markdown(), q("plan text"));

    // Without the cell, the inputs given one by one are drawn again.
    doc.setCell(WidgetAsset());
    // The payload set while the cell was in place was kept, not dropped, so it shows now in place
    // of the older "given text". The name given at the start returns in the same way.
    EXPECT_EQ(doc.markdown(), q("later text"));
    EXPECT_EQ(doc.title(), q("Given"));
}

} // namespace
