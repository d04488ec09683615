#include "widgets/document/NoteTextsAhead.h"
#include "widgets/document/DocumentWidgetModel.h"
#include "widgets/document/LaidOutText.h"
#include "widgets/document/NoteTileBody.h"
#include "widgets/markdown/MarkdownBlocks.h"
#include "widgets/renderer/WidgetAsset.h"

#include "support/WaitUntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using tarvik::widgets::LaidOutText;
using tarvik::widgets::ShapedText;

tarvik::widgets::MarkdownRowOptions noteTileOptions() {
    tarvik::widgets::MarkdownRowOptions options;
    options.style = tarvik::widgets::MarkdownStyle::noteTile;
    options.maxBlocks = tarvik::widgets::DocumentWidgetModel::kNoteTileBlockLimit;
    options.underlineColor = QColor(u"#8e8e90"_s);
    return options;
}

// Runs `work` on a thread of its own and waits for it.
template <class Work> void onThread(Work work) {
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    thread->wait();
}

// The texts a note tile's body lays out for `markdown`, laid out here (and so cached here).
QList<std::shared_ptr<const LaidOutText>> laidOutHere(const QString& markdown, qreal width, qreal height) {
    QList<std::shared_ptr<const LaidOutText>> out;
    tarvik::widgets::forEachNoteTileText(
        tarvik::widgets::markdownRows(markdown, noteTileOptions()), width, height,
        [&](const QString& text, const QFont& font, const QString& fontKey, qreal w) {
            out.append(tarvik::widgets::laidOutRichText(text, font, fontKey, w));
            return out.last()->size.height();
        });
    return out;
}

// The same texts shaped on a worker, in the worker's own fonts.
QList<ShapedText> shapedOnAWorker(const QString& markdown, qreal width, qreal height) {
    QList<ShapedText> out;
    onThread([&] {
        tarvik::widgets::forEachNoteTileText(
            tarvik::widgets::markdownRows(markdown, noteTileOptions()), width, height,
            [&](const QString& text, const QFont& font, const QString& fontKey, qreal w) {
                out.append(tarvik::widgets::shapedRichText(text, font, fontKey, w));
                return out.last().size.height();
            });
    });
    return out;
}

// Headings, inline styling, a link (underlined), code (another family), struck text, a quote in
// italic, list rows, a word too long for a line, and letters of other scripts (fallback faces).
const char* const kNote = R"(# Standup notes for the launch week
The beta opens on **Monday** for the first *200* teams, see [the plan](https://example.org/plan) and `eu-west`.

## Open items
- Pricing page copy that runs long enough to wrap onto a second line
- Old ~~pricing~~ and a longwordthatcannotbreakanywhereatallinthisline

> Ship small, *ship* often, and keep the notes short enough to read.

1. Grüße aus Köln — Ελληνικά, русский, 東京 ✓

### A third-level heading that is long enough to be cut after its second line of text here)";

struct ShapeCase {
    const char* name;
    qreal width;
    qreal height;
};

class ShapedOnAWorker : public ::testing::TestWithParam<ShapeCase> {};

// What a worker shapes, given this thread's raw fonts, is the very text laid out here: the same
// glyphs at the same places in the same raw fonts, the same decorations and size, under the same
// cache key.
TEST_P(ShapedOnAWorker, IsTheTextLaidOutHere) {
    const ShapeCase& c = GetParam();
    tarvik::widgets::clearLaidOutTextCache();
    const QString note = QString::fromUtf8(kNote);
    const auto here = laidOutHere(note, c.width, c.height);
    const auto shaped = shapedOnAWorker(note, c.width, c.height);
    ASSERT_FALSE(here.isEmpty());
    ASSERT_EQ(shaped.size(), here.size());
    for (qsizetype i = 0; i < here.size(); ++i) {
        SCOPED_TRACE(shaped[i].text.toStdString());
        EXPECT_TRUE(tarvik::widgets::holdsLaidOutText(shaped[i].text, shaped[i].fontKey, shaped[i].width));
        const auto attached = tarvik::widgets::attachedText(shaped[i]);
        ASSERT_TRUE(attached);
        const LaidOutText& a = *here[i];
        const LaidOutText& b = *attached;
        ASSERT_EQ(b.runs.size(), a.runs.size());
        for (qsizetype r = 0; r < a.runs.size(); ++r) {
            EXPECT_TRUE(b.runs[r].glyphs == a.runs[r].glyphs) << "run " << r;
            EXPECT_EQ(b.runs[r].glyphs.boundingRect(), a.runs[r].glyphs.boundingRect()) << "run " << r;
            EXPECT_EQ(b.runs[r].color, a.runs[r].color) << "run " << r;
        }
        ASSERT_EQ(b.lines.size(), a.lines.size());
        for (qsizetype l = 0; l < a.lines.size(); ++l) {
            EXPECT_EQ(b.lines[l].rect, a.lines[l].rect);
            EXPECT_EQ(b.lines[l].color, a.lines[l].color);
        }
        EXPECT_EQ(b.size, a.size);
        EXPECT_EQ(b.glyphCount, a.glyphCount);
    }
}

INSTANTIATE_TEST_SUITE_P(NoteTextsAhead, ShapedOnAWorker,
                         ::testing::Values(ShapeCase{"wide", 320, 2000}, ShapeCase{"narrow", 150, 2000},
                                           ShapeCase{"cut", 220, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapedText, InAFaceNotLaidOutHereIsNotKept) {
    QFont font;
    font.setPixelSize(41);
    font.setItalic(true);
    const QString text = u"A size no tile uses"_s;
    ShapedText shaped;
    onThread([&] { shaped = tarvik::widgets::shapedRichText(text, font, u"only-there"_s, 300); });
    ASSERT_FALSE(shaped.runs.isEmpty());
    EXPECT_FALSE(tarvik::widgets::attachedText(shaped));
    EXPECT_FALSE(tarvik::widgets::keepShapedText(shaped));
    EXPECT_FALSE(tarvik::widgets::holdsLaidOutText(text, u"only-there"_s, 300));
}

// A cell of `type` whose document payload holds `content` (no quotes or backslashes in it).
tarvik::widgets::WidgetAsset cell(const QString& id, const QString& type, QString content) {
    const QString json = uR"({"id": "%1", "name": "Note", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "%2", "widgetData": {"type": "document", "content": "%3"}})"_s.arg(
        id, type, content.replace(u'\n', u"\\n"_s));
    return tarvik::widgets::WidgetAsset::fromJson(json.toUtf8());
}

// A note a grid will show is read and laid out in the shape its size class's tiles told, into the
// caches the tiles take theirs from; a cell that is not a note, a note of a size no tile told, and a
// note a tile has read already are left alone.
TEST(NoteTextsAhead, LaysTheNotesOfATileSizeOutIntoTheSharedCaches) {
    tarvik::widgets::clearLaidOutTextCache();
    constexpr int kSize = 7;
    constexpr int kUntold = 8;
    const auto options = noteTileOptions();
    const std::optional<int> limit = tarvik::widgets::DocumentWidgetModel::kNoteTileBlockLimit;
    tarvik::widgets::NoteTextsAhead::tell(kSize, {220, 300, limit, options});

    // A tile shows a note first (its fonts are then known here).
    const QString shown = u"# Shown first\nIts **text**, *styled* and `coded`.\n\n> Quoted"_s;
    laidOutHere(shown, 220, 300);
    tarvik::widgets::keepDocumentBlocks(shown, limit, options,
                                        tarvik::widgets::documentBlocksUncached(shown, limit, options));

    const QString ahead = u"# Ahead 1\nThe **beta** opens on *Monday*, see `eu-west`.\n\n> Ship small"_s;
    const QString untold = u"# Untold\nA note of another size"_s;
    tarvik::widgets::NoteTextsAhead texts;
    const auto note = cell(u"a"_s, u"tarvik/note"_s, ahead);
    ASSERT_TRUE(note.valid());
    texts.want({{note, kSize},
                {cell(u"b"_s, u"tarvik/list"_s, u"# A list"_s), kSize},
                {cell(u"c"_s, u"tarvik/note"_s, untold), kUntold},
                {cell(u"d"_s, u"tarvik/note"_s, shown), kSize}});
    EXPECT_EQ(texts.pendingCount(), 1);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return texts.pendingCount() == 0; }));

    EXPECT_TRUE(tarvik::widgets::holdsDocumentBlocks(ahead, limit, options));
    EXPECT_FALSE(tarvik::widgets::holdsDocumentBlocks(untold, limit, options));
    int held = 0;
    tarvik::widgets::forEachNoteTileText(
        tarvik::widgets::markdownRows(ahead, options), 220, 300,
        [&](const QString& text, const QFont&, const QString& fontKey, qreal w) {
            EXPECT_TRUE(tarvik::widgets::holdsLaidOutText(text, fontKey, w)) << text.toStdString();
            ++held;
            return 20.0;
        });
    EXPECT_EQ(held, 3);

    // Asked for again: done once.
    texts.want({{note, kSize}});
    EXPECT_EQ(texts.pendingCount(), 0);
}

} // namespace
