#include "widgets/document/NoteTileText.h"
#include "widgets/markdown/InlineMarkdown.h"

#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A note tile's text drawn by a rich Text (left) and by NoteTileText (right, 400 further), both in
// the case's font and colour, inside a box that may clip or fade them. NoteTileText may start its
// text after a padding: the item is then moved up and left by it and widened by the left one.
QString sideBySide(const QString& fontAndColour, const QString& box, double y, double leftPadding,
                   double topPadding) {
    return uR"(import QtQuick
import Tarvik.Widgets
Item {
    id: root
    property string richText
    property real textWidth: 220
    property real boxHeight: 160
    Item {
        width: 700
        height: root.boxHeight
        %3
        Text {
            objectName: "reference"
            y: %2
            width: root.textWidth
            text: root.richText
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            %1
        }
        NoteTileText {
            objectName: "cached"
            x: 400 - leftPadding
            y: %2 - topPadding
            width: root.textWidth + leftPadding
            leftPadding: %4
            topPadding: %5
            text: root.richText
            %1
        }
    }
})"_s.arg(fontAndColour)
        .arg(y)
        .arg(box)
        .arg(leftPadding)
        .arg(topPadding);
}

struct Case {
    const char* name;
    const char* markdown;
    const char* fontAndColour;
    const char* box; // the box's properties, or empty
    double y;
    double boxHeight = 160;
    double leftPadding = 0; // NoteTileText's
    double topPadding = 0;
};

// Each of the note tile's texts: headings' weight and size, paragraphs with inline styling and
// links (underlined, in their colour), wrapping at words and inside a word too long for a line,
// quotes in italic and faded, a text cut by a clipping box, at a position between pixels. (With two
// links on one line a Text draws the first one's underline twice, the second time blurred and a
// pixel lower; NoteTileText draws it once.)
const Case kCases[] = {
    {"paragraph", "The beta opens on **Monday** for the first *200* teams, see `eu-west` soon.",
     "font.pixelSize: 13; color: \"#1b1b1d\"", "", 0},
    {"heading", "Standup notes for the second week of the launch",
     "font.pixelSize: 15; font.weight: Font.DemiBold; color: \"#1b1b1d\"", "", 4},
    {"link", "Status page [link](https://example.org/status) and the rest of the words",
     "font.pixelSize: 13; color: \"#1b1b1d\"", "", 0},
    {"struck", "Old ~~pricing page~~ copy, and a longwordthatcannotbreakanywhereatallinthisline end",
     "font.pixelSize: 13; color: \"#1b1b1d\"", "", 0.5},
    {"quote", "Ship small, *ship* often.", "font.pixelSize: 13; font.italic: true; color: \"#5c5b58\"",
     "opacity: 0.85", 0},
    {"clipped", "A last paragraph that runs long enough to wrap onto a second and a third line of the tile.",
     "font.pixelSize: 13; color: \"#ece8df\"", "clip: true", 3, 24},
    // A heading's room above it and a list row's marker room, inside the item.
    {"paddedHeading", "Standup notes for the second week of the launch",
     "font.pixelSize: 15; font.weight: Font.DemiBold; color: \"#1b1b1d\"", "", 4, 160, 0, 4},
    {"paddedRow", "Status page [link](https://example.org/status) and the rest of the words",
     "font.pixelSize: 13; color: \"#1b1b1d\"", "clip: true", 0, 160, 24, 0},
};

// The picture's part from where `item` draws its text (`left` into it) down to below it.
QImage part(const QImage& picture, const QQuickItem* item, double left = 0) {
    const QRectF r = item->mapRectToScene(QRectF(left, 0, item->width(), item->height() + 4));
    return picture.copy(QRect(int(r.x()), 0, 230, int(r.bottom()) + 8));
}

class NoteTileTextDraws : public ::testing::TestWithParam<Case> {};

TEST_P(NoteTileTextDraws, AsARichTextDoes) {
    const Case& c = GetParam();
    tarvik::widgets::clearLaidOutTextCache();
    tarvik::testing::QmlHarness qml(QSize(700, 160));
    tarvik::widgets::InlineMarkdownOptions inline_;
    inline_.underlineLinks = true;
    inline_.underlineColor = QColor(u"#8e8e90"_s);
    const QString rich = tarvik::widgets::inlineMarkdown(QString::fromUtf8(c.markdown), inline_);
    QQuickItem* root = qml.create(sideBySide(QString::fromUtf8(c.fontAndColour), QString::fromUtf8(c.box),
                                             c.y, c.leftPadding, c.topPadding),
                                  {{u"richText"_s, rich}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* reference = root->findChild<QQuickItem*>(u"reference"_s);
    auto* cached = root->findChild<QQuickItem*>(u"cached"_s);
    ASSERT_TRUE(reference && cached);

    const auto same = [&](const char* when) {
        EXPECT_EQ(cached->implicitHeight(), reference->implicitHeight() + c.topPadding) << when;
        const QImage picture = qml.render();
        const QImage left = part(picture, reference);
        const QImage right = part(picture, cached, c.leftPadding);
        EXPECT_TRUE(left == right) << when;
        if (left != right) {
            left.save(u"/tmp/notetiletext-%1-%2-reference.png"_s.arg(
                QString::fromUtf8(c.name), QString::fromUtf8(when).replace(u' ', u'_')));
            right.save(u"/tmp/notetiletext-%1-%2-cached.png"_s.arg(
                QString::fromUtf8(c.name), QString::fromUtf8(when).replace(u' ', u'_')));
        }
    };
    same("first drawn");
    // Narrower: wrapped again; another text and back: drawn from the shared layout.
    root->setProperty("textWidth", 150);
    same("narrower");
    root->setProperty("richText", u"Another <b>note</b> entirely"_s);
    same("another text");
    root->setProperty("richText", rich);
    same("its text again");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(NoteTileText, NoteTileTextDraws, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoteTileText, AnEmptyTextOrNoWidthDrawsNothingAndTakesNoHeight) {
    tarvik::testing::QmlHarness qml(QSize(300, 100));
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Item {
    NoteTileText { objectName: "t"; width: 0; text: "Some text" }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* text = root->findChild<QQuickItem*>(u"t"_s);
    qml.render();
    EXPECT_EQ(text->implicitHeight(), 0);
    text->setWidth(200);
    EXPECT_GT(text->implicitHeight(), 10);
    text->setProperty("text", QString());
    EXPECT_EQ(text->implicitHeight(), 0);
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty());
}

} // namespace
