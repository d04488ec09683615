#include "widgets/text/LineText.h"
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"
#include "widgets/text/LaidLine.h"
#include "widgets/text/LinesAhead.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QThread>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// A one-line Text as the widget views use it (left) and a LineText given the same (right, 400
// further). A width, height and alignment are given only where the case gives one, as bindings made
// with the item (the way a view sets them).
const QString kSideBySide = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
Item {
    id: root
    property string text
    property int vAlign: Text.AlignTop
    property int pixelSize: 13
    property int weight: Font.Normal
    property real leftPadding: 0
    property real rightPadding: 0
    property bool elide: true
    property real offset: 0
    property color color: TKPalette.textPrimary
    Text {
        objectName: "reference"
        x: 20 + root.offset
        y: 10 + root.offset
        %1
        text: root.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: root.elide ? Text.ElideRight : Text.ElideNone
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        color: root.color
        verticalAlignment: root.vAlign
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
    }
    LineText {
        objectName: "line"
        x: 420 + root.offset
        y: 10 + root.offset
        %2
        text: root.text
        elide: root.elide ? LineText.ElideRight : LineText.ElideNone
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        color: root.color
        verticalAlignment: root.vAlign
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
    }
})"_s;

struct Case {
    const char* name;
    const char* text;
    double width = -1; // none set
    double height = -1;
    int hAlign = -1;
    int vAlign = Qt::AlignTop;
    int pixelSize = 13;
    int weight = QFont::Normal;
    double padding = 0; // left and right
    bool elide = true;
    double offset = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"fits", "Water the plants", 200},
    {"cut", "Renew the insurance before the end of the month", 120},
    {"noWidth", "Water the plants"},
    {"rightAligned", "3 quotes", 110, -1, Qt::AlignRight},
    {"rightAlignedCut", "Renew the insurance before the end", 90, -1, Qt::AlignRight},
    {"centred", "Due today", 151, -1, Qt::AlignHCenter},
    {"tableCell", "Quarterly revenue", 101, 25, -1, Qt::AlignVCenter, 11, QFont::Normal, 8},
    {"tableCellCut", "Quarterly revenue by region", 80, 24, -1, Qt::AlignVCenter, 11, QFont::DemiBold, 8},
    {"bottom", "Water the plants", 200, 31, -1, Qt::AlignBottom},
    {"semiboldTitle", "Launch checklist", 200, -1, -1, Qt::AlignTop, 17, QFont::DemiBold},
    {"accents", "Café crème — naïve façade", 110},
    {"rightToLeft", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", 200},
    {"rightToLeftCut",
     "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d5\u05db\u05dc \u05de\u05d4 \u05e9\u05d1\u05d5",
     70},
    {"rightToLeftAlignedLeft", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", 200, -1, Qt::AlignLeft},
    {"lineBreak", "First line\nsecond line", 200},
    {"lineBreakNoWidth", "First\nthe second line is longer"},
    {"lineBreakCut", "A first line that runs long\nsecond", 100},
    {"empty", "", 100},
    {"tooShortToCut", "abc", 8},
    {"lessThanAnEllipsis", "Water the plants", 5},
    {"notElidedOverflows", "Renew the insurance before the end", 60, -1, -1, Qt::AlignTop, 13, QFont::Normal,
     0, false},
    {"offThePixelGrid", "Water the plants", 200, -1, -1, Qt::AlignTop, 13, QFont::Normal, 0, true, 0.5},
};

class LineTextDraws : public ::testing::TestWithParam<Case> {};

// The item lays a text out and draws it as the one-line Text it replaces: the same sizes, the same
// baseline, whether it is cut, and the same pixels.
TEST_P(LineTextDraws, AsAOneLineText) {
    const Case& c = GetParam();
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(800, 60));
    QString given;
    if (c.width >= 0)
        given += u"width: %1; "_s.arg(c.width);
    if (c.height >= 0)
        given += u"height: %1; "_s.arg(c.height);
    const auto aligned = [&](const QString& type) {
        const QString name = c.hAlign == Qt::AlignRight     ? u"AlignRight"_s
                             : c.hAlign == Qt::AlignHCenter ? u"AlignHCenter"_s
                                                            : u"AlignLeft"_s;
        return c.hAlign >= 0 ? given + u"horizontalAlignment: %1.%2"_s.arg(type, name) : given;
    };
    QQuickItem* root = qml.create(kSideBySide.arg(aligned(u"Text"_s), aligned(u"LineText"_s)),
                                  {{u"text"_s, QString::fromUtf8(c.text)},
                                   {u"vAlign"_s, c.vAlign},
                                   {u"pixelSize"_s, c.pixelSize},
                                   {u"weight"_s, c.weight},
                                   {u"leftPadding"_s, c.padding},
                                   {u"rightPadding"_s, c.padding},
                                   {u"elide"_s, c.elide},
                                   {u"offset"_s, c.offset}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* reference = root->findChild<QQuickItem*>(u"reference"_s);
    auto* line = root->findChild<QQuickItem*>(u"line"_s);
    ASSERT_TRUE(reference && line);
    const QImage picture = qml.render();
    for (const char* property : {"width", "height", "implicitWidth", "implicitHeight", "contentWidth",
                                 "contentHeight", "baselineOffset", "truncated"})
        EXPECT_EQ(line->property(property), reference->property(property)) << property;
    EXPECT_EQ(line->property("horizontalAlignment").toInt(),
              reference->property("horizontalAlignment").toInt());
    const QImage left = picture.copy(0, 0, 400, 60);
    const QImage right = picture.copy(400, 0, 400, 60);
    EXPECT_TRUE(left == right);
    if (left != right) {
        left.save(u"/tmp/linetext-%1-left.png"_s.arg(QString::fromUtf8(c.name)));
        right.save(u"/tmp/linetext-%1-right.png"_s.arg(QString::fromUtf8(c.name)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineTextDraws, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test starts with an empty cache at its usual bounds.
class LaidLineCache : public ::testing::Test {
  protected:
    void SetUp() override { clearLaidLineCache(); }
    void TearDown() override {
        setLaidLineCacheBounds(kLaidLineCacheEntries, kLaidLineCacheBytes);
        clearLaidLineCache();
    }
    static QFont font(int pixelSize = 13) {
        QFont f;
        f.setFamily(u"Inter"_s);
        f.setPixelSize(pixelSize);
        return f;
    }
    static LineFit at(qreal width, Qt::Alignment alignment = Qt::AlignLeft) {
        return {width, alignment, true};
    }
    static qint64 misses() { return laidLineCacheStats().misses; }
};

TEST_F(LaidLineCache, LaysALineOutOnceForEveryWidthItFitsIn) {
    const auto f = lineFontFor(font());
    const auto first = laidLine(u"Water the plants"_s, *f, at(200));
    EXPECT_EQ(misses(), 1);
    EXPECT_EQ(laidLine(u"Water the plants"_s, *f, at(200)), first);
    EXPECT_EQ(laidLine(u"Water the plants"_s, *f, at(340)), first);
    EXPECT_EQ(laidLine(u"Water the plants"_s, *f, at(first->naturalWidth)), first);
    EXPECT_EQ(laidLine(u"Water the plants"_s, *f, {-1, Qt::AlignLeft, true}), first);
    EXPECT_EQ(misses(), 1);
    EXPECT_FALSE(first->cut);

    // Cut, it is a line of its own at each width that cuts it.
    const auto cut = laidLine(u"Water the plants"_s, *f, at(60));
    EXPECT_TRUE(cut->cut);
    EXPECT_LT(cut->width, 60);
    EXPECT_EQ(laidLine(u"Water the plants"_s, *f, at(60)), cut);
    EXPECT_NE(laidLine(u"Water the plants"_s, *f, at(70)), cut);
    EXPECT_EQ(misses(), 3);
}

TEST_F(LaidLineCache, KeepsLinesApartByTextFontElisionAndAnAlignmentsWidth) {
    const auto f = lineFontFor(font());
    const auto line = laidLine(u"Due today"_s, *f, at(200));
    EXPECT_NE(laidLine(u"Due Today"_s, *f, at(200)), line);
    EXPECT_NE(laidLine(u"Due today"_s, *lineFontFor(font(15)), at(200)), line);
    EXPECT_NE(laidLine(u"Due today"_s, *f, {200, Qt::AlignLeft, false}), line);
    // Drawn from the right or the centre, a line is placed in its width.
    const auto right = laidLine(u"Due today"_s, *f, at(200, Qt::AlignRight));
    const auto wider = laidLine(u"Due today"_s, *f, at(300, Qt::AlignRight));
    EXPECT_NE(right, wider);
    EXPECT_DOUBLE_EQ(wider->x - right->x, 100);
    EXPECT_EQ(laidLine(u"Due today"_s, *f, at(300, Qt::AlignRight)), wider);
    EXPECT_EQ(misses(), 6);
}

TEST_F(LaidLineCache, DropsTheLeastRecentlyUsedLinesPastItsBounds) {
    const auto f = lineFontFor(font());
    setLaidLineCacheBounds(2, kLaidLineCacheBytes);
    const auto a = laidLine(u"Alpha"_s, *f, at(200));
    laidLine(u"Beta"_s, *f, at(200));
    EXPECT_EQ(laidLine(u"Alpha"_s, *f, at(200)), a); // Alpha used last
    laidLine(u"Gamma"_s, *f, at(200));
    EXPECT_EQ(laidLineCacheStats().entries, 2);
    EXPECT_EQ(misses(), 3);
    EXPECT_EQ(laidLine(u"Alpha"_s, *f, at(200)), a);
    EXPECT_EQ(misses(), 3);
    laidLine(u"Beta"_s, *f, at(200));
    EXPECT_EQ(misses(), 4);

    // By bytes: a bound of about two lines keeps two at most, and never passes it.
    clearLaidLineCache();
    const std::size_t two = 2 * (laidLine(u"Alpha"_s, *f, at(200))->bytes + 200);
    setLaidLineCacheBounds(kLaidLineCacheEntries, two);
    for (const QString& text : {u"Beta"_s, u"Gamma"_s, u"Delta"_s, u"Epsilon"_s})
        laidLine(text, *f, at(200));
    EXPECT_LE(laidLineCacheStats().entries, 2);
    EXPECT_GE(laidLineCacheStats().entries, 1);
    EXPECT_LE(laidLineCacheStats().bytes, two);
    // A line larger than the whole bound is laid out and not kept.
    setLaidLineCacheBounds(kLaidLineCacheEntries, 16);
    EXPECT_TRUE(laidLine(u"Zeta"_s, *f, at(200)));
    EXPECT_EQ(laidLineCacheStats().entries, 0);
}

TEST_F(LaidLineCache, IsEmptiedWhenTheApplicationsFontChanges) {
    const auto f = lineFontFor(font());
    laidLine(u"Water the plants"_s, *f, at(200));
    ASSERT_EQ(laidLineCacheStats().entries, 1);
    const QFont before = QGuiApplication::font();
    QFont other = before;
    other.setPixelSize(before.pixelSize() > 0 ? before.pixelSize() + 3 : 21);
    QGuiApplication::setFont(other);
    EXPECT_EQ(laidLineCacheStats().entries, 0);
    QGuiApplication::setFont(before);
    // Fonts are made afresh too.
    EXPECT_NE(lineFontFor(font()), f);
}

// `text` in `recipe` shaped on a thread of its own, which makes its own font.
ShapedLine shapedElsewhere(const QString& text, const LineFontRecipe& recipe, bool elide) {
    ShapedLine shaped;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { shaped = shapedLine(text, LineFont(recipe.font()), elide); }));
    worker->start();
    worker->wait();
    return shaped;
}

// A line laid out on another thread and kept is the line this thread lays out: the same glyphs at
// the same places in this thread's own raw fonts, and the same sizes; an item asking for it at a
// width it fits in is given it with no layout, and one at a width that cuts it lays its own out.
TEST_F(LaidLineCache, ALineLaidOutElsewhereIsTheLineLaidOutHere) {
    struct AheadCase {
        const char* name;
        const char* text;
        int pixelSize;
        int weight;
        bool italic;
        bool elide;
    };
    const AheadCase cases[] = {
        {"plain", "Water the plants", 13, QFont::Normal, false, true},
        {"demiBoldTitle", "Quarterly revenue 2026", 17, QFont::DemiBold, false, true},
        {"mediumCaption", "ARR · $124k", 10, QFont::Medium, false, true},
        {"italic", "No data", 11, QFont::Normal, true, true},
        {"notElided", "14 points", 11, QFont::Medium, false, false},
        {"accentsAndLigatures", "Café crème — office affiliates", 13, QFont::Normal, false, true},
        {"digits", "1,024 / 4,096", 12, QFont::Medium, false, true},
        {"spacesAround", "  padded  ", 13, QFont::Normal, false, true},
    };
    for (const AheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLaidLineCache();
        const LineFontRecipe recipe{u"Inter"_s, c.pixelSize, c.weight, c.italic};
        const auto here = lineFontFor(recipe.font());
        // This thread has drawn in the font before (another text).
        laidLine(u"Warming up"_s, *here, at(400));
        const QString text = QString::fromUtf8(c.text);
        const ShapedLine shaped = shapedElsewhere(text, recipe, c.elide);
        ASSERT_TRUE(shaped.laid);
        EXPECT_EQ(shaped.fontKey, here->key);
        ASSERT_TRUE(keepShapedLine(shaped));
        EXPECT_TRUE(holdsLaidLine(text, here->key, c.elide));

        const qint64 before = misses();
        const LaidLine reference = layOutLine(text, *here, {300, Qt::AlignLeft, c.elide});
        const auto kept = laidLine(text, *here, {300, Qt::AlignLeft, c.elide});
        EXPECT_EQ(misses(), before);
        ASSERT_EQ(kept->runs.size(), reference.runs.size());
        for (qsizetype i = 0; i < kept->runs.size(); ++i) {
            const QGlyphRun& a = kept->runs[i];
            const QGlyphRun& b = reference.runs[i];
            EXPECT_EQ(a.rawFont(), b.rawFont()) << "run " << i;
            EXPECT_EQ(a.glyphIndexes(), b.glyphIndexes()) << "run " << i;
            EXPECT_EQ(a.positions(), b.positions()) << "run " << i;
            EXPECT_EQ(a.flags(), b.flags()) << "run " << i;
            EXPECT_EQ(a.boundingRect(), b.boundingRect()) << "run " << i;
        }
        EXPECT_EQ(kept->x, reference.x);
        EXPECT_EQ(kept->width, reference.width);
        EXPECT_EQ(kept->height, reference.height);
        EXPECT_EQ(kept->ascent, reference.ascent);
        EXPECT_EQ(kept->naturalWidth, reference.naturalWidth);
        EXPECT_EQ(kept->naturalHeight, reference.naturalHeight);
        EXPECT_FALSE(kept->cut);

        // Elided at a width that cuts it, the item's line is laid out here; not elided, the line
        // is the same at every width.
        const auto narrow = laidLine(text, *here, {kept->naturalWidth / 2, Qt::AlignLeft, c.elide});
        EXPECT_EQ(narrow == kept, !c.elide);
        EXPECT_EQ(misses(), before + (c.elide ? 1 : 0));
    }
}

// Only a line drawn alike at every width is laid out elsewhere, and only one this thread can draw
// in its own fonts is kept.
TEST_F(LaidLineCache, KeepsNoLineLaidOutElsewhereThatItCouldNotDrawAlike) {
    const LineFontRecipe recipe{u"Inter"_s, 13, QFont::Normal};
    const auto here = lineFontFor(recipe.font());
    for (const char* text : {"שלום עולם", "First line\nsecond line", "Paragraph\u2029two"}) {
        const ShapedLine shaped = shapedElsewhere(QString::fromUtf8(text), recipe, true);
        EXPECT_FALSE(shaped.laid) << text;
        EXPECT_FALSE(keepShapedLine(shaped)) << text;
    }
    // A face this thread has not drawn in yet.
    const ShapedLine unknown = shapedElsewhere(u"Water the plants"_s, recipe, true);
    ASSERT_TRUE(unknown.laid);
    EXPECT_FALSE(keepShapedLine(unknown));
    EXPECT_EQ(laidLineCacheStats().entries, 0);
    laidLine(u"Warming up"_s, *here, at(400));
    EXPECT_TRUE(keepShapedLine(unknown));
}

// The rows asked for have their lines laid out on the worker nearest first, a batch at a time. A row
// asked for again is not read again; rows a later ask no longer holds have their waiting lines
// dropped (unless started) and are read again when next asked for, as is a row forgotten, and every
// row once the cache is emptied.
TEST_F(LaidLineCache, LaysOutAheadTheRowsAskedForAndDropsTheOnesNoLongerWanted) {
    const LineFontRecipe recipe{u"Inter"_s, 13, QFont::Medium};
    const auto here = lineFontFor(recipe.font());
    laidLine(u"Warming up"_s, *here, at(400));
    // Row "rN" has the line "Cell N"; "empty" an empty text, which is not laid out.
    QStringList read;
    const auto want = [&](LinesAhead& ahead, const QStringList& rows) {
        read.clear();
        ahead.want(rows, [&](qsizetype i) {
            read << rows[i];
            const QString& row = rows[i];
            const QString text = row == "empty"_L1  ? QString()
                                 : row == "warm"_L1 ? u"Warming up"_s
                                 : row == "else"_L1 ? u"Elsewhere"_s
                                                    : u"Cell "_s + row.mid(1);
            return QList<LinesAhead::Line>{{text, recipe, true}};
        });
    };
    QStringList first;
    for (int i = 0; i < LinesAhead::kBatch + 10; ++i)
        first << u"r%1"_s.arg(i);
    first << u"empty"_s;

    LinesAhead ahead;
    want(ahead, first);
    EXPECT_EQ(read, first);
    EXPECT_EQ(ahead.pendingCount(), LinesAhead::kBatch + 10);
    // The view moved on before the worker took the rest: the first batch is on the worker.
    want(ahead, {u"r3"_s, u"else"_s, u"warm"_s});
    EXPECT_EQ(read, QStringList({u"else"_s, u"warm"_s}));
    EXPECT_EQ(ahead.pendingCount(), LinesAhead::kBatch + 1);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    for (int i = 0; i < LinesAhead::kBatch + 10; ++i)
        EXPECT_EQ(holdsLaidLine(u"Cell %1"_s.arg(i), here->key, true), i < LinesAhead::kBatch) << i;
    EXPECT_TRUE(holdsLaidLine(u"Elsewhere"_s, here->key, true));

    // Asked for again, only the rows dropped are read, and their lines go.
    want(ahead, first);
    EXPECT_EQ(read, first.mid(LinesAhead::kBatch, 10));
    EXPECT_EQ(ahead.pendingCount(), 10);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    const qint64 before = misses();
    for (int i = 0; i < LinesAhead::kBatch + 10; ++i)
        laidLine(u"Cell %1"_s.arg(i), *here, at(400));
    EXPECT_EQ(misses(), before);
    want(ahead, first);
    EXPECT_TRUE(read.isEmpty());

    // A row forgotten (its cell changed) is read again; its line is held, so nothing goes.
    ahead.forget(u"r7"_s);
    want(ahead, first);
    EXPECT_EQ(read, QStringList{u"r7"_s});
    EXPECT_EQ(ahead.pendingCount(), 0);

    // Once the cache is emptied (the fonts changed), the rows are read and laid out ahead again.
    clearLaidLineCache();
    laidLine(u"Warming up"_s, *lineFontFor(recipe.font()), at(400));
    want(ahead, first);
    EXPECT_EQ(read, first);
    EXPECT_EQ(ahead.pendingCount(), LinesAhead::kBatch + 10);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    EXPECT_TRUE(holdsLaidLine(u"Cell 0"_s, here->key, true));
}

// A row whose lines the cache may have let go (it has let go of half as many lines as it held when
// the row was asked for) is read again, and its lines gone are laid out ahead again.
TEST_F(LaidLineCache, LaysOutAheadAgainTheRowsWhoseLinesTheCacheLetGo) {
    const LineFontRecipe recipe{u"Inter"_s, 13, QFont::Medium};
    const auto here = lineFontFor(recipe.font());
    setLaidLineCacheBounds(8, kLaidLineCacheBytes);
    for (int i = 0; i < 8; ++i)
        laidLine(u"Filler %1"_s.arg(i), *here, at(400));
    int reads = 0;
    const QStringList rows{u"a"_s};
    const auto linesOf = [&](qsizetype) {
        ++reads;
        return QList<LinesAhead::Line>{{u"Water the plants"_s, recipe, true}};
    };
    LinesAhead ahead;
    ahead.want(rows, linesOf);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    ASSERT_TRUE(holdsLaidLine(u"Water the plants"_s, here->key, true));
    // With the row's line and two more in, the cache has let three go, fewer than half of its eight.
    for (int i = 0; i < 2; ++i)
        laidLine(u"Other %1"_s.arg(i), *here, at(400));
    ahead.want(rows, linesOf);
    EXPECT_EQ(reads, 1);
    // Eight more: the row's line is gone, and the row is read and laid out again.
    for (int i = 2; i < 10; ++i)
        laidLine(u"Other %1"_s.arg(i), *here, at(400));
    ASSERT_FALSE(holdsLaidLine(u"Water the plants"_s, here->key, true));
    ahead.want(rows, linesOf);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(ahead.pendingCount(), 1);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    EXPECT_TRUE(holdsLaidLine(u"Water the plants"_s, here->key, true));
}

// A row's wrapped texts go to the worker with its lines, and are kept for the widths they fit in.
TEST_F(LaidLineCache, LaysOutAheadTheWrappedTextsOfARow) {
    const LineFontRecipe recipe{u"Inter"_s, 11, QFont::Medium};
    const auto here = lineFontFor(recipe.font());
    laidLine(u"Warming up"_s, *here, at(400));
    clearLaidTextCache();
    TextWrap wrap;
    wrap.elide = true;
    wrap.maximumLineCount = 2;
    LinesAhead ahead;
    ahead.want({u"card"_s}, [&](qsizetype) {
        return QList<LinesAhead::Line>{{u"Design"_s, recipe, true},
                                       {u"Dark mode for reports"_s, recipe, false, wrap}};
    });
    EXPECT_EQ(ahead.pendingCount(), 2);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ahead.pendingCount() == 0; }));
    EXPECT_TRUE(holdsLaidLine(u"Design"_s, here->key, true));
    EXPECT_TRUE(holdsWrappedText(u"Dark mode for reports"_s, here->key, wrap));
    EXPECT_FALSE(holdsLaidLine(u"Dark mode for reports"_s, here->key, false));
    clearLaidTextCache();
}

// A text handed to an item that any item showed before at that width is drawn without a layout.
TEST_F(LaidLineCache, AnItemHandedATextShownBeforeLaysNothingOut) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 100));
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Column {
    property alias first: first.text
    property alias second: second.text
    LineText { id: first; objectName: "first"; width: 150; elide: LineText.ElideRight; font.pixelSize: 13 }
    LineText { id: second; objectName: "second"; width: 150; elide: LineText.ElideRight; font.pixelSize: 13 }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    root->setProperty("first", u"Book the dentist"_s);
    qml.render();
    const qint64 before = misses();
    root->setProperty("second", u"Book the dentist"_s);
    qml.render();
    EXPECT_EQ(misses(), before);
    EXPECT_EQ(root->findChild<QQuickItem*>(u"second"_s)->property("contentWidth"),
              root->findChild<QQuickItem*>(u"first"_s)->property("contentWidth"));
}

// Named by its text for an accessibility client, as a Text is: from the moment one reads.
TEST(LineText, IsNamedByItsTextWhileAnAccessibilityClientReads) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 100));
    QQuickItem* item = qml.create(uR"(import QtQuick
import Tarvik.Widgets
LineText { text: "Water the plants" })"_s);
    ASSERT_TRUE(item) << qml.errors().toStdString();
    const auto name = [](QObject* o) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    QAccessible::setActive(true);
    EXPECT_EQ(name(item), u"Water the plants"_s);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item)->role(), QAccessible::StaticText);
    item->setProperty("text", u"Book the dentist"_s);
    EXPECT_EQ(name(item), u"Book the dentist"_s);
    QAccessible::setActive(false);
}

} // namespace
} // namespace tarvik::widgets
