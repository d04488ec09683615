#include "widgets/document/NoteTileText.h"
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
        const QImage left = box(picture, 0, c, barEnds);
        const QImage right = box(picture, 400, c, barEnds);
        EXPECT_TRUE(left == right) << when;
        if (left != right) {
            const QString name =
                QString::fromUtf8(c.name) + u'-' + QString::fromUtf8(when).replace(u' ', u'_');
            left.save(u"/tmp/notetilebody-%1-blocks.png"_s.arg(name));
            right.save(u"/tmp/notetilebody-%1-body.png"_s.arg(name));
        }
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

} // namespace
