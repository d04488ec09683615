#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/text/LaidText.h"
#include "widgets/text/LineText.h"

#include <QImage>
#include <QQuickItem>
#include <QThread>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// A wrapped plain Text as the widget views use it (left) and a wrapped LineText given the same
// (right, 400 further). The width is a binding made with the item, as a view sets it; `maximum`
// below zero leaves the line count unbounded.
const QString kSideBySide = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
Item {
    id: root
    property string text
    property real textWidth: 200
    property int pixelSize: 13
    property int weight: Font.Normal
    property bool elide: true
    property int wrap: Text.Wrap
    property real offset: 0
    Text {
        objectName: "reference"
        x: 20 + root.offset
        y: 10
        width: root.textWidth
        text: root.text
        textFormat: Text.PlainText
        wrapMode: root.wrap
        %1
        elide: root.elide ? Text.ElideRight : Text.ElideNone
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        color: TKPalette.textPrimary
    }
    LineText {
        objectName: "wrapped"
        x: 420 + root.offset
        y: 10
        width: root.textWidth
        text: root.text
        wrapMode: root.wrap
        %1
        elide: root.elide ? LineText.ElideRight : LineText.ElideNone
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        color: TKPalette.textPrimary
    }
})"_s;

struct Case {
    const char* name;
    const char* text;
    double width = 200;
    int maximum = 2; // below zero: none
    bool elide = true;
    int pixelSize = 13;
    int weight = QFont::Medium;
    int wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    double offset = 0;
    // A Text whose width is none leaves its height at nothing (it does not follow its implicit
    // height): a width no view gives a text it shows.
    bool comparesHeight = true;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kLong = "Renew the insurance before the end of the month and send the signed form back";
constexpr const char* kHebrew =
    "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d5\u05db\u05dc "
    "\u05de\u05d4 \u05e9\u05d1\u05d5 \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";

const Case kCases[] = {
    {"fitsInOneLine", "Water the plants"},
    {"wrapsToTwo", "Renew the insurance before the end of the month", 180},
    {"cutAtTheMostWithAnEllipsis", kLong, 150},
    {"cutAtOneLine", kLong, 150, 1},
    {"cutWide", kLong, 260},
    {"cutAtThree", kLong, 120, 3, true, 11},
    {"longWord", "Supercalifragilisticexpialidocious-and-then-some-more", 120},
    {"longWordUnbounded", "Supercalifragilisticexpialidocious-and-then-some-more", 120, -1, false},
    {"empty", ""},
    {"rightToLeft", kHebrew, 120},
    {"rightToLeftFits", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", 200},
    {"lineBreak", "First line\nsecond line", 200},
    {"lineBreakPastTheMost", "First line\nsecond line\nthird line", 200},
    {"lineBreakPastTheMostLong", "A first line\nthe second line runs on past the width", 150},
    {"unboundedNotElided", kLong, 170, -1, false, 15},
    {"unboundedNotElidedBreaks", "Token expired\n\nReconnect to keep syncing", 170, -1, false, 13,
     QFont::Normal},
    {"boundedNotElided", kLong, 150, 2, false},
    {"manyLinesElided", kLong, 140, 100, true, 11},
    {"narrow", "Water the plants", 30},
    {"lessThanAnEllipsis", "Water the plants", 5},
    {"zeroWidth", "Water the plants", 0, 2, true, 13, QFont::Medium,
     QTextOption::WrapAtWordBoundaryOrAnywhere, 0, false},
    {"belowZeroWidth", kLong, -20, 2, true, 13, QFont::Medium, QTextOption::WrapAtWordBoundaryOrAnywhere, 0,
     false},
    {"belowZeroWidthNotElided", "Water the plants", -20, -1, false, 13, QFont::Medium,
     QTextOption::WrapAtWordBoundaryOrAnywhere, 0, false},
    {"wordWrap", "Supercalifragilisticexpialidocious and more", 120, 2, true, 13, QFont::Medium,
     QTextOption::WordWrap},
    {"offThePixelGrid", kLong, 150.5, 2, true, 13, QFont::Medium, QTextOption::WrapAtWordBoundaryOrAnywhere,
     0.5},
};

// The properties read of both, as the views and layouts read them.
constexpr const char* kProperties[] = {"width",          "height",       "implicitWidth",
                                       "implicitHeight", "contentWidth", "contentHeight",
                                       "baselineOffset", "truncated",    "lineCount"};

struct SideBySide {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(800, 140)};
    QQuickItem* root = nullptr;
    QQuickItem* reference = nullptr;
    QQuickItem* wrapped = nullptr;

    bool make(const Case& c) {
        const QString maximum = c.maximum >= 0 ? u"maximumLineCount: %1"_s.arg(c.maximum) : QString();
        root = qml.create(kSideBySide.arg(maximum), {{u"text"_s, QString::fromUtf8(c.text)},
                                                     {u"textWidth"_s, c.width},
                                                     {u"pixelSize"_s, c.pixelSize},
                                                     {u"weight"_s, c.weight},
                                                     {u"elide"_s, c.elide},
                                                     {u"wrap"_s, c.wrap},
                                                     {u"offset"_s, c.offset}});
        if (!root)
            return false;
        reference = root->findChild<QQuickItem*>(u"reference"_s);
        wrapped = root->findChild<QQuickItem*>(u"wrapped"_s);
        return reference && wrapped;
    }

    // The same sizes, baseline, line count, truncation and pixels.
    void expectAlike(const std::string& name, bool comparesHeight = true) {
        const QImage picture = qml.render();
        for (const char* property : kProperties) {
            if (!comparesHeight && std::strcmp(property, "height") == 0)
                continue;
            EXPECT_EQ(wrapped->property(property).toString().toStdString(),
                      reference->property(property).toString().toStdString())
                << name << ": " << property;
        }
        const QImage left = picture.copy(0, 0, 400, 140);
        const QImage right = picture.copy(400, 0, 400, 140);
        EXPECT_TRUE(left == right) << name;
        if (left != right) {
            left.save(QString::fromStdString("/tmp/wrapped-" + name + "-left.png"));
            right.save(QString::fromStdString("/tmp/wrapped-" + name + "-right.png"));
        }
    }
};

class WrappedLineTextDraws : public ::testing::TestWithParam<Case> {};

// The item wraps a text and draws it as the wrapped Text it replaces.
TEST_P(WrappedLineTextDraws, AsAWrappedText) {
    const Case& c = GetParam();
    SideBySide both;
    ASSERT_TRUE(both.make(c)) << both.qml.errors().toStdString();
    both.expectAlike(c.name, c.comparesHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrappedLineTextDraws, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Given another width, another text or another line count, it wraps again as the Text does.
TEST(WrappedLineText, FollowsAWidthATextAndALineCountAsTheTextDoes) {
    SideBySide both;
    ASSERT_TRUE(both.make({"change", kLong, 150})) << both.qml.errors().toStdString();
    both.expectAlike("before");
    both.root->setProperty("textWidth", 260);
    both.expectAlike("wider");
    both.root->setProperty("textWidth", 90);
    both.expectAlike("narrower");
    both.root->setProperty("text", u"Book the dentist"_s);
    both.expectAlike("shorter");
    both.root->setProperty("text", QString::fromUtf8(kLong));
    both.reference->setProperty("maximumLineCount", 3);
    both.wrapped->setProperty("maximumLineCount", 3);
    both.expectAlike("three");
    both.root->setProperty("text", QString());
    both.expectAlike("emptied");
}

// A text handed to an item that any item wrapped before at that width lays nothing out again.
TEST(WrappedLineText, AnItemHandedATextWrappedBeforeLaysNothingOut) {
    clearLaidTextCache();
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 200));
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Column {
    property alias first: first.text
    property alias second: second.text
    LineText { id: first; objectName: "first"; width: 150; wrapMode: LineText.Wrap; maximumLineCount: 2; elide: LineText.ElideRight; font.pixelSize: 13 }
    LineText { id: second; objectName: "second"; width: 150; wrapMode: LineText.Wrap; maximumLineCount: 2; elide: LineText.ElideRight; font.pixelSize: 13 }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    root->setProperty("first", QString::fromUtf8(kLong));
    qml.render();
    const qint64 before = laidTextCacheStats().misses;
    root->setProperty("second", QString::fromUtf8(kLong));
    qml.render();
    EXPECT_EQ(laidTextCacheStats().misses, before);
    auto* first = root->findChild<QQuickItem*>(u"first"_s);
    auto* second = root->findChild<QQuickItem*>(u"second"_s);
    EXPECT_EQ(second->property("lineCount"), first->property("lineCount"));
    EXPECT_EQ(second->property("truncated"), first->property("truncated"));
    EXPECT_EQ(second->property("implicitHeight"), first->property("implicitHeight"));
    // At another width it is laid out again.
    second->setWidth(180);
    EXPECT_EQ(laidTextCacheStats().misses, before + 1);
}

// `text` shaped on a thread of its own, which makes its own font.
ShapedWrappedText wrappedElsewhere(const QString& text, const LineFontRecipe& recipe, const TextWrap& wrap) {
    ShapedWrappedText shaped;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { shaped = shapedWrappedText(text, LineFont(recipe.font()), wrap); }));
    worker->start();
    worker->wait();
    return shaped;
}

void expectSameText(const LaidText& kept, const LaidText& reference) {
    ASSERT_EQ(kept.runs.size(), reference.runs.size());
    for (qsizetype i = 0; i < kept.runs.size(); ++i) {
        const QGlyphRun& a = kept.runs[i];
        const QGlyphRun& b = reference.runs[i];
        EXPECT_EQ(a.rawFont(), b.rawFont()) << "run " << i;
        EXPECT_EQ(a.glyphIndexes(), b.glyphIndexes()) << "run " << i;
        EXPECT_EQ(a.positions(), b.positions()) << "run " << i;
        EXPECT_EQ(a.boundingRect(), b.boundingRect()) << "run " << i;
    }
    EXPECT_EQ(kept.x, reference.x);
    EXPECT_EQ(kept.width, reference.width);
    EXPECT_EQ(kept.height, reference.height);
    EXPECT_EQ(kept.ascent, reference.ascent);
    EXPECT_EQ(kept.naturalWidth, reference.naturalWidth);
    EXPECT_EQ(kept.naturalHeight, reference.naturalHeight);
    EXPECT_EQ(kept.lineCount, reference.lineCount);
    EXPECT_EQ(kept.cut, reference.cut);
}

TextWrap wrapOf(bool elide, int maximumLineCount, qreal width = -1) {
    TextWrap wrap;
    wrap.hasWidth = width >= 0;
    wrap.width = std::max<qreal>(width, 0);
    wrap.elide = elide;
    wrap.maximumLineCount = maximumLineCount;
    return wrap;
}

// A wrapped text of one line, laid out here at a width or elsewhere with none, is kept once for every
// width it fits in: at each of those an item is given the text laid out at that width, with no
// layout. At a width that wraps or cuts it, it is laid out again.
TEST(LaidTextCache, KeepsATextOfOneLineForEveryWidthItFitsIn) {
    struct OneLineCase {
        const char* name;
        const char* text;
        int pixelSize;
        int weight;
        bool elide;
        int maximumLineCount;
    };
    const OneLineCase cases[] = {
        {"cardTitle", "Dark mode for reports", 11, QFont::Medium, true, 2},
        {"statusMessage", "All systems operational", 15, QFont::Medium, false, INT_MAX},
        {"detail", "ops@example.org", 13, QFont::Normal, false, INT_MAX},
        {"accents", "Café crème — 4m 12s", 10, QFont::Medium, true, 100},
        {"spacesAround", "  padded  ", 13, QFont::Normal, true, 2},
    };
    const LineFontRecipe warm{u"Inter"_s, 13, QFont::Normal};
    for (const OneLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const LineFontRecipe recipe{u"Inter"_s, c.pixelSize, c.weight};
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(elsewhere ? "laid out elsewhere" : "laid out here");
            clearLaidTextCache();
            const auto here = lineFontFor(recipe.font());
            // This thread has drawn in the font before (another text).
            laidText(u"Warming up"_s, *here, wrapOf(c.elide, c.maximumLineCount, 400));
            const LaidText reference = layOutText(text, *here, wrapOf(c.elide, c.maximumLineCount, 300));
            if (elsewhere) {
                const ShapedWrappedText shaped =
                    wrappedElsewhere(text, recipe, wrapOf(c.elide, c.maximumLineCount));
                ASSERT_TRUE(shaped.laid);
                ASSERT_TRUE(keepShapedWrappedText(shaped));
            } else {
                laidText(text, *here, wrapOf(c.elide, c.maximumLineCount, 300));
            }
            EXPECT_TRUE(holdsWrappedText(text, here->key, wrapOf(c.elide, c.maximumLineCount)));
            const qint64 before = laidTextCacheStats().misses;
            for (const qreal width : {reference.naturalWidth + 1, 300.0, 1000.0}) {
                const auto kept = laidText(text, *here, wrapOf(c.elide, c.maximumLineCount, width));
                expectSameText(*kept, layOutText(text, *here, wrapOf(c.elide, c.maximumLineCount, width)));
            }
            EXPECT_EQ(laidTextCacheStats().misses, before);
            // Other options are other texts; a width that wraps or cuts it lays it out again.
            laidText(text, *here, wrapOf(!c.elide, c.maximumLineCount, 300));
            laidText(text, *here, wrapOf(c.elide, c.maximumLineCount, reference.naturalWidth / 2));
            EXPECT_EQ(laidTextCacheStats().misses, before + 2);
        }
    }
    clearLaidTextCache();
}

// Only a text laid out alike at every width it fits in is laid out elsewhere: one left-aligned
// left-to-right line.
TEST(LaidTextCache, LaysOutElsewhereOnlyATextOfOneLineDrawnAlikeAtEveryWidth) {
    const LineFontRecipe recipe{u"Inter"_s, 13, QFont::Normal};
    for (const char* text : {"שלום עולם", "First line\nsecond line", "Paragraph\u2029two"})
        EXPECT_FALSE(wrappedElsewhere(QString::fromUtf8(text), recipe, wrapOf(true, 2)).laid) << text;
    TextWrap centred = wrapOf(true, 2);
    centred.alignment = Qt::AlignHCenter;
    EXPECT_FALSE(wrappedElsewhere(u"Water the plants"_s, recipe, centred).laid);
    EXPECT_TRUE(wrappedElsewhere(u"Water the plants"_s, recipe, wrapOf(true, 2)).laid);
}

} // namespace
} // namespace tarvik::widgets
