#include "widgets/document/LaidOutText.h"
#include "widgets/markdown/MarkdownBlocks.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A note's blocks drawn item by item with rich Texts (left: a column of a Text per block, a marker
// Text beside each list row's text, a bar Rectangle beside a quote's text, the markdown block view
// for the rest) and by the note tile's body (right, 400 further), in the same box that clips them
// and fades them out at its bottom edge.
const QString kSideBySide = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
Item {
    id: root
    property var rows
    property real boxWidth: 220
    property real boxHeight: 900
    property color primary
    property color secondary
    property color tertiary
    property color bar

    Item {
        width: root.boxWidth
        height: root.boxHeight
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 6
            Repeater {
                model: root.rows
                delegate: Loader {
                    required property var modelData
                    readonly property var block: modelData
                    width: column.width
                    sourceComponent: block.kind === "heading" ? heading
                                   : block.kind === "paragraph" ? paragraph
                                   : block.kind === "bullet" || block.kind === "numbered" ? listRow
                                   : block.kind === "quote" ? quote : other
                }
            }
        }
        Rectangle {
            visible: column.height > parent.height
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.withAlpha(TKPalette.secondaryBackground, 0) }
                GradientStop { position: 1; color: TKPalette.secondaryBackground }
            }
        }
    }

    Component {
        id: heading
        Item {
            readonly property int size: parent.block.level === 1 ? 15 : parent.block.level === 2 ? 13 : 12
            height: Math.min(headingText.implicitHeight, 2 * size * 1.35) + 4
            clip: true
            Text {
                id: headingText
                y: 4
                width: parent.width
                text: parent.parent.block.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.pixelSize: parent.size
                font.weight: Font.DemiBold
                color: root.primary
            }
        }
    }
    Component {
        id: paragraph
        Text {
            text: parent.block.text
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: root.primary
        }
    }
    Component {
        id: listRow
        Item {
            readonly property bool numbered: parent.block.kind === "numbered"
            height: Math.max(rowText.implicitHeight, marker.height)
            Text {
                id: marker
                x: 4
                width: parent.numbered ? 20 : 12
                text: parent.parent.block.marker
                horizontalAlignment: parent.numbered ? Text.AlignRight : Text.AlignHCenter
                font.pixelSize: parent.numbered ? 12 : 13
                font.weight: parent.numbered ? Font.Medium : Font.Bold
                font.family: parent.numbered ? "monospace" : Qt.application.font.family
                color: root.tertiary
                topPadding: parent.numbered ? Math.max(0, (13 - font.pixelSize) * 0.8) : 0
            }
            Text {
                id: rowText
                x: 4 + 8 + marker.width
                width: parent.width - x
                text: parent.parent.block.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: root.primary
            }
        }
    }
    Component {
        id: quote
        Item {
            implicitHeight: quoteText.implicitHeight
            Rectangle {
                objectName: "bar"
                x: 4
                width: 3
                height: parent.height
                radius: 1.5
                color: root.bar
            }
            Text {
                id: quoteText
                x: 4 + 3 + 12
                width: parent.width - x
                text: parent.parent.block.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.italic: true
                color: root.secondary
                opacity: 0.85
            }
        }
    }
    Component {
        id: other
        MarkdownBlockView {
            block: parent.block
            style: "noteTile"
        }
    }

    Item {
        x: 400
        width: root.boxWidth
        height: root.boxHeight
        clip: true
        NoteTileView {
            objectName: "body"
            anchors.fill: parent
            rows: root.rows
            textColor: root.primary
            quoteColor: root.secondary
            markerColor: root.tertiary
            barColor: root.bar
        }
    }
})"_s;

// Headings of three levels, paragraphs with inline styling and links, bullet and numbered rows, a
// quote, a rule, a code box and a table (drawn by the markdown block view, placed between the
// body's own blocks).
const char* const kEveryKind = R"(# Standup notes for the launch week
The beta opens on **Monday** for the first *200* teams, see [the plan](https://example.org/plan) and `eu-west`.

## Open items
- Pricing page copy that runs long enough to wrap onto a second line
- Support rota
- A longwordthatcannotbreakanywhereatallinthisline

> Ship small, *ship* often, and keep the notes short enough to read.

1. Freeze
2. Tag the release candidate and write the notes for it

---

### A third-level heading that is long enough to be cut after its second line of text here

```sh
make release
```

| Team | Day |
|------|-----|
| Web  | Mon |

A last paragraph after the code box.)";

struct Colours {
    const char* primary;
    const char* secondary;
    const char* tertiary;
    const char* bar;
};
// (The rule is drawn in the palette's colour on both sides.)
constexpr Colours kLight{"#1b1b1d", "#5c5b58", "#8e8e90", "#8033808c"};
constexpr Colours kDark{"#ece8df", "#b3aea4", "#8a867e", "#8066b2bd"};

struct Case {
    const char* name;
    Colours colours;
    double boxWidth;
    double boxHeight; // a short box cuts the note off at its bottom edge
};

const Case kCases[] = {
    {"everyKindLight", kLight, 220, 900},
    {"everyKindDark", kDark, 220, 900},
    {"narrow", kLight, 150, 900},
    {"cutAtTheBottom", kLight, 220, 150},
};

// The box's picture, the pixels of the quote bars' rounded ends left out (they are smoothed a little
// differently from a Rectangle's).
QImage box(const QImage& picture, double left, const Case& c, const QList<QRect>& barEnds) {
    QImage out = picture.copy(QRect(int(left), 0, int(c.boxWidth), int(c.boxHeight)));
    for (const QRect& end : barEnds)
        for (int y = end.top(); y <= end.bottom(); ++y)
            for (int x = end.left(); x <= end.right(); ++x)
                if (out.rect().contains(x, y))
                    out.setPixel(x, y, 0);
    return out;
}

// The items named `name` under `item` (the ones a Loader made are its children only as items).
QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> out;
    if (item->objectName() == name)
        out << item;
    for (QQuickItem* child : item->childItems())
        out << itemsNamed(child, name);
    return out;
}

// Expects the picture drawn one way (left) and by the body (right) to be the same to the pixel; where
// they differ, both are kept as /tmp/<stem>-<when>-left.png and -right.png.
void expectSamePictures(const QImage& left, const QImage& right, const QString& stem, const char* when) {
    EXPECT_TRUE(left == right) << when;
    if (left != right) {
        const QString name = stem + u'-' + QString::fromUtf8(when).replace(u' ', u'_');
        left.save(u"/tmp/%1-left.png"_s.arg(name));
        right.save(u"/tmp/%1-right.png"_s.arg(name));
    }
}

class NoteTileBodyDraws : public ::testing::TestWithParam<Case> {};

TEST_P(NoteTileBodyDraws, AsItsBlocksDrawnOneByOneDo) {
    const Case& c = GetParam();
    tarvik::kit::testing::KitFixture kit;
    tarvik::widgets::clearLaidOutTextCache();
    tarvik::testing::QmlHarness qml(QSize(700, 900));
    tarvik::widgets::MarkdownRowOptions options;
    options.style = tarvik::widgets::MarkdownStyle::noteTile;
    options.underlineColor = QColor(QString::fromUtf8(c.colours.tertiary));
    const QVariantList rows = tarvik::widgets::markdownRows(QString::fromUtf8(kEveryKind), options);
    QQuickItem* root = qml.create(kSideBySide, {{u"rows"_s, rows},
                                                {u"boxWidth"_s, c.boxWidth},
                                                {u"boxHeight"_s, c.boxHeight},
                                                {u"primary"_s, QString::fromUtf8(c.colours.primary)},
                                                {u"secondary"_s, QString::fromUtf8(c.colours.secondary)},
                                                {u"tertiary"_s, QString::fromUtf8(c.colours.tertiary)},
                                                {u"bar"_s, QString::fromUtf8(c.colours.bar)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* body = root->findChild<QQuickItem*>(u"body"_s);
    ASSERT_TRUE(body);

    const auto same = [&](const char* when) {
        const QImage picture = qml.render();
        QList<QRect> barEnds;
        for (QQuickItem* bar : itemsNamed(root, u"bar"_s)) {
            const QRect r = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toAlignedRect();
            barEnds << QRect(r.left(), r.top(), r.width(), 2)
                    << QRect(r.left(), r.bottom() - 1, r.width(), 2);
        }
        expectSamePictures(box(picture, 0, c, barEnds), box(picture, 400, c, barEnds),
                           u"notetilebody-"_s + QString::fromUtf8(c.name), when);
    };
    same("first drawn");
    // Handed to another note and back: laid out again from the shared layouts.
    root->setProperty("rows",
                      tarvik::widgets::markdownRows(u"# Another note\n\nWith *one* line."_s, options));
    same("another note");
    root->setProperty("rows", rows);
    same("its note again");

    // Only the blocks down to the one that passes the bottom edge are laid out.
    const QStringList texts = body->property("texts").toStringList();
    const double contentHeight = body->property("contentHeight").toDouble();
    if (c.boxHeight < 300) {
        EXPECT_LT(texts.size(), 8) << texts.join(u'\n').toStdString();
        EXPECT_GT(contentHeight, c.boxHeight);
    } else {
        EXPECT_LE(contentHeight, c.boxHeight);
        EXPECT_EQ(texts.last(), u"A last paragraph after the code box."_s);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(NoteTileBody, NoteTileBodyDraws, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A note handed to a tile while the tile is hidden off screen is laid out as it will show: its code
// box and table take their room, and the blocks after them are drawn below them once it shows.
TEST(NoteTileBodyHidden, ANoteLaidOutWhileHiddenShowsAsOneLaidOutOnScreen) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::widgets::clearLaidOutTextCache();
    tarvik::testing::QmlHarness qml(QSize(700, 900));
    tarvik::widgets::MarkdownRowOptions options;
    options.style = tarvik::widgets::MarkdownStyle::noteTile;
    const QVariantList rows = tarvik::widgets::markdownRows(QString::fromUtf8(kEveryKind), options);
    QQuickItem* root = qml.create(kSideBySide, {{u"rows"_s, rows},
                                                {u"primary"_s, QString::fromUtf8(kLight.primary)},
                                                {u"secondary"_s, QString::fromUtf8(kLight.secondary)},
                                                {u"tertiary"_s, QString::fromUtf8(kLight.tertiary)},
                                                {u"bar"_s, QString::fromUtf8(kLight.bar)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* body = root->findChild<QQuickItem*>(u"body"_s);
    ASSERT_TRUE(body && body->parentItem());
    const QRect bodyBox(400, 0, 220, 900);
    const QImage onScreen = qml.render().copy(bodyBox);
    const double height = body->property("contentHeight").toDouble();

    body->parentItem()->setVisible(false);
    root->setProperty("rows",
                      tarvik::widgets::markdownRows(u"# Another note\n\nWith *one* line."_s, options));
    qml.render();
    root->setProperty("rows", rows);
    qml.render();
    body->parentItem()->setVisible(true);
    EXPECT_EQ(body->property("contentHeight").toDouble(), height);
    EXPECT_TRUE(qml.render().copy(bodyBox) == onScreen);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// One block of a note drawn by the note tile's body (right, 400 further) beside its text drawn by a
// rich Text (left) in the font, colour and opacity the body gives that kind of block, both inside a
// box that may clip them. The Text sits where the body starts the block's text: `textLeft` in (a
// list row's marker or a quote's bar takes that room) and `textTop` down (a heading's room); a
// heading's Text is cut as the body cuts it, after `cutAt`.
const QString kBlockBesideText = uR"(import QtQuick
import Tarvik.Widgets
Item {
    id: root
    property var rows
    property real textWidth: 220
    property real boxHeight: 160
    property real textLeft
    property real textTop
    property real cutAt
    property color colour
    Item {
        width: 700
        height: root.boxHeight
        %3
        Item {
            objectName: "reference"
            x: root.textLeft
            y: %2
            width: root.textWidth
            height: (root.cutAt > 0 ? Math.min(text.implicitHeight, root.cutAt) : text.implicitHeight)
                    + root.textTop
            clip: root.cutAt > 0
            Text {
                id: text
                y: root.textTop
                width: parent.width
                text: root.rows[0].text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: root.colour
                %1
            }
        }
        NoteTileBody {
            objectName: "body"
            x: 400
            y: %2
            width: root.textLeft + root.textWidth
            height: root.boxHeight
            rows: root.rows
            textColor: root.colour
            quoteColor: root.colour
        }
    }
})"_s;

struct BlockCase {
    const char* name;
    const char* markdown; // one block
    const char* font;     // the reference Text's font (and opacity)
    const char* colour;
    double textLeft = 0;
    double textTop = 0;
    double cutAt = 0;
    const char* box = ""; // the box's properties
    double y = 0;
    double boxHeight = 160;
};

constexpr const char* kTextFont = "font.pixelSize: 13";
constexpr const char* kHeadingFont = "font.pixelSize: 15; font.weight: Font.DemiBold";

// Each kind of text the body draws: a heading's weight, size and room above (cut to two lines), a
// paragraph with inline styling and links (underlined, in their colour), wrapping at words and inside
// a word too long for a line, a quote in italic and faded, a list row's text after its marker, a text
// cut by a clipping box, at a position between pixels. (With two links on one line a Text draws the
// first one's underline twice, the second time blurred and a pixel lower; the body draws it once.)
const BlockCase kBlockCases[] = {
    {"paragraph", "The beta opens on **Monday** for the first *200* teams, see `eu-west` soon.", kTextFont,
     "#1b1b1d"},
    {"heading", "# Standup notes for the second week of the launch", kHeadingFont, "#1b1b1d", 0, 4,
     2 * 15 * 1.35},
    {"link", "Status page [link](https://example.org/status) and the rest of the words", kTextFont,
     "#1b1b1d"},
    {"struck", "Old ~~pricing page~~ copy, and a longwordthatcannotbreakanywhereatallinthisline end",
     kTextFont, "#1b1b1d", 0, 0, 0, "", 0.5},
    {"quote", "> Ship small, *ship* often.", "font.pixelSize: 13; font.italic: true; opacity: 0.85",
     "#5c5b58", 4 + 3 + 12},
    {"clipped", "A last paragraph that runs long enough to wrap onto a second and a third line of the tile.",
     kTextFont, "#ece8df", 0, 0, 0, "clip: true", 3, 24},
    {"listRow", "- Status page [link](https://example.org/status) and the rest of the words", kTextFont,
     "#1b1b1d", 4 + 8 + 12, 0, 0, "clip: true"},
};

class NoteTileBodyText : public ::testing::TestWithParam<BlockCase> {};

TEST_P(NoteTileBodyText, DrawsAsARichTextDoes) {
    const BlockCase& c = GetParam();
    tarvik::widgets::clearLaidOutTextCache();
    tarvik::testing::QmlHarness qml(QSize(700, 160));
    tarvik::widgets::MarkdownRowOptions options;
    options.style = tarvik::widgets::MarkdownStyle::noteTile;
    options.underlineColor = QColor(u"#8e8e90"_s);
    const QVariantList rows = tarvik::widgets::markdownRows(QString::fromUtf8(c.markdown), options);
    ASSERT_EQ(rows.size(), 1);
    QQuickItem* root =
        qml.create(kBlockBesideText.arg(QString::fromUtf8(c.font)).arg(c.y).arg(QString::fromUtf8(c.box)),
                   {{u"rows"_s, rows},
                    {u"textLeft"_s, c.textLeft},
                    {u"textTop"_s, c.textTop},
                    {u"cutAt"_s, c.cutAt},
                    {u"boxHeight"_s, c.boxHeight},
                    {u"colour"_s, QString::fromUtf8(c.colour)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* reference = root->findChild<QQuickItem*>(u"reference"_s);
    auto* body = root->findChild<QQuickItem*>(u"body"_s);
    ASSERT_TRUE(reference && body);

    // The picture from where each side starts its text, 230 wide.
    const auto part = [&](const QImage& picture, QQuickItem* item, double left) {
        const QPointF at = item->mapToScene(QPointF(left, 0));
        return picture.copy(QRect(int(at.x()), 0, 230, picture.height()));
    };
    const auto same = [&](const char* when) {
        EXPECT_EQ(body->property("contentHeight").toDouble(), reference->height()) << when;
        const QImage picture = qml.render();
        expectSamePictures(part(picture, reference, 0), part(picture, body, c.textLeft),
                           u"notetilebodytext-"_s + QString::fromUtf8(c.name), when);
    };
    same("first drawn");
    // Narrower: wrapped again; another text and back: drawn from the shared layout.
    root->setProperty("textWidth", 150);
    same("narrower");
    QVariantMap another = rows.first().toMap();
    another.insert(u"text"_s, u"Another <b>note</b> entirely"_s);
    root->setProperty("rows", QVariantList{another});
    same("another text");
    root->setProperty("rows", rows);
    same("its text again");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(NoteTileBody, NoteTileBodyText, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
