#include "cells/badges/WidgetBadge.h"
#include "kit/KitFixture.h"
#include "kit/colour/HexColor.h"
#include "kit/colour/Palette.h"
#include "kit/theme/Theme.h"
#include "scene/grid/GridGeometry.h"
#include "scene/grid/TileFacts.h"
#include "scene/grid/TileHeading.h"
#include "scene/grid/TileLookMap.h"
#include "support/FakeServer.h"
#include "support/SolidPng.h"
#include "support/WaitUntil.h"
#include "support/qml/DrawnTexts.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/text/LaidLine.h"

#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarvik::scene::grid {
namespace {

using namespace Qt::Literals::StringLiterals;

// A tile's chip, title and subtitle drawn with an item per part (left: a Rectangle with a symbol
// Text, a Text for the title and one for the subtitle, as tiles drew them before) and by the tile's
// heading (right, 400 further), in a block of the same size.
const QString kSideBySide = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Scene
Item {
    id: root
    required property tileCellLook look
    property real blockWidth: 300
    property real blockHeight: 44
    property bool pictureShown: false
    property real offset: 0 // of both blocks, off the pixel grid

    Item {
        id: ref
        x: root.offset
        y: root.offset
        width: root.blockWidth
        height: root.blockHeight
        readonly property bool compact: root.look.subtitle !== undefined && root.look.subtitle !== null
        readonly property color tint: Theme.hexColor(root.look.tint)
        readonly property real textX: root.look.showsIcon ? 24 + 8 : 0
        readonly property real textWidth: Math.max(0, Math.floor(ref.width - ref.textX))
        readonly property real textHeight: title.height + (ref.compact ? subtitle.height : 0)
        Rectangle {
            visible: root.look.showsIcon && (root.look.avatarUrl === "" || !root.pictureShown)
            y: Math.round((ref.height - height) / 2)
            width: 24
            height: 24
            radius: root.look.avatarUrl === "" ? 6 : 12
            color: Theme.withAlpha(ref.tint, 0.12)
            SymbolIcon {
                anchors.centerIn: parent
                name: root.look.symbol
                size: 13
                font.weight: Font.Medium
                color: ref.tint
            }
        }
        Text {
            id: title
            objectName: "referenceTitle"
            x: ref.textX
            y: Math.round((ref.height - ref.textHeight) / 2)
            width: ref.textWidth
            height: Math.ceil(implicitHeight)
            text: root.look.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: ref.compact ? 15 : 17
            font.weight: ref.compact ? Font.Medium : Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            id: subtitle
            objectName: "referenceSubtitle"
            visible: ref.compact
            x: ref.textX
            y: title.y + title.height
            width: ref.textWidth
            height: Math.ceil(implicitHeight)
            text: root.look.subtitle ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
    TileHeading {
        objectName: "heading"
        x: 400 + root.offset
        y: root.offset
        width: root.blockWidth
        height: root.blockHeight
        look: root.look
        pictureShown: root.pictureShown
        fontFamily: Theme.fontFamily
        titleColor: TKPalette.textPrimary
        subtitleColor: TKPalette.textTertiary
    }
})"_s;

struct Look {
    const char* title;
    const char* subtitle = nullptr; // none: not compact
    bool showsIcon = true;
    const char* symbol = "doc.text";
    const char* tint = "315FC5";
    const char* avatarUrl = "";
};

CellLook cellLookOf(const Look& l) {
    CellLook look;
    look.title = QString::fromUtf8(l.title);
    if (l.subtitle)
        look.subtitle = QString::fromUtf8(l.subtitle);
    look.showsIcon = l.showsIcon;
    look.symbol = QString::fromUtf8(l.symbol);
    look.tint = QString::fromUtf8(l.tint);
    look.avatarUrl = QString::fromUtf8(l.avatarUrl);
    return look;
}

struct Case {
    const char* name;
    Look look;
    bool dark = false;
    double width = 300;
    double height = 44;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"symbolChip", {"Weekly report"}},
    {"compactWithSubtitle", {"Weekly report", "Updated 5 minutes ago"}},
    {"noIcon", {"Weekly report", nullptr, false}},
    {"noIconCompact", {"Weekly report", "3 items", false}},
    {"dark", {"Weekly report", "Updated 5 minutes ago"}, true},
    {"darkNotCompact", {"Weekly report"}, true},
    {"anotherTint", {"Launch checklist", nullptr, true, "checkmark.circle.fill", "E91E63"}},
    {"glyphOfAnotherWidth", {"Build", nullptr, true, "hammer", "30A46C"}},
    {"unknownSymbolDrawsAnEmptyChip", {"Weekly report", nullptr, true, "no.such.symbol"}},
    {"pictureNotYetShown",
     {"Ada Lovelace", "Mathematician", true, "person.fill", "9B59B6", "http://127.0.0.1:1/a.png"}},
    {"titleCut", {"A title far too long to fit in the narrow heading of this tile"}, false, 180},
    {"subtitleCut", {"Standup", "A subtitle far too long to fit beside its chip in this tile"}, false, 200},
    {"emptySubtitle", {"Weekly report", ""}},
    {"lineBreaks", {"First line\nsecond line", "Sub\u2028title"}},
    {"accentsAndMarks", {"Café crème — naïve façade", "Zoë’s notes"}},
    {"roomForLessThanAnEllipsis", {"Weekly report", "Updated"}, false, 36},
    {"tallBlock", {"Weekly report", "Updated"}, false, 300, 64},
    {"oddHeight", {"Weekly report"}, false, 300, 31},
};

// Expects the two pictures to be the same to the pixel; where they differ, both are kept as
// /tmp/tileheading-<name>-<when>-left.png and -right.png.
void expectSamePictures(const QImage& left, const QImage& right, const char* name, const char* when) {
    EXPECT_TRUE(left == right) << when;
    if (left != right) {
        const QString stem = u"/tmp/tileheading-%1-%2"_s.arg(QString::fromUtf8(name),
                                                             QString::fromUtf8(when).replace(u' ', u'_'));
        left.save(stem + u"-left.png"_s);
        right.save(stem + u"-right.png"_s);
    }
}

// The left and the right half of the side-by-side picture, down to the block's bottom edge (a text
// that does not fit its block is drawn past its right edge).
std::pair<QImage, QImage> blocks(const QImage& picture, double height) {
    const int h = int(std::ceil(height));
    return {picture.copy(0, 0, 400, h), picture.copy(400, 0, 400, h)};
}

class TileHeadingDraws : public ::testing::TestWithParam<Case> {};

// The heading draws what the items it replaces drew, and draws each cell it is handed over as it
// draws that cell first.
TEST_P(TileHeadingDraws, AsTheItemsItReplacesDid) {
    const Case& c = GetParam();
    kit::testing::KitFixture kit;
    kit.services.theme().setAppearance(c.dark ? kit::Theme::Appearance::Dark : kit::Theme::Appearance::Light);
    tarvik::testing::QmlHarness qml(QSize(800, 100));
    QQuickItem* root = qml.create(kSideBySide, {{u"look"_s, QVariant::fromValue(cellLookOf(c.look))},
                                                {u"blockWidth"_s, c.width},
                                                {u"blockHeight"_s, c.height}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* heading = root->findChild<QQuickItem*>(u"heading"_s);
    ASSERT_TRUE(heading);
    const auto same = [&](const char* when) {
        const auto [left, right] = blocks(qml.render(), c.height);
        expectSamePictures(left, right, c.name, when);
    };
    same("first drawn");

    auto* title = root->findChild<QQuickItem*>(u"referenceTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(heading->property("truncated").toBool(),
              title->property("truncated").toBool() ||
                  root->findChild<QQuickItem*>(u"referenceSubtitle"_s)->property("truncated").toBool());

    // Handed a cell with a subtitle and one without, then its own again.
    root->setProperty("look",
                      QVariant::fromValue(cellLookOf({"Another cell", "With a subtitle", true, "sparkles"})));
    same("another cell with a subtitle");
    root->setProperty("look", QVariant::fromValue(cellLookOf({"A third cell", nullptr, false})));
    same("another cell without one");
    root->setProperty("look", QVariant::fromValue(cellLookOf(c.look)));
    same("its cell again");
    // Its own title, with a subtitle where it has none and without where it has one (the title's
    // font is the other one then), and as it was.
    Look other = c.look;
    other.subtitle = c.look.subtitle ? nullptr : "A subtitle";
    root->setProperty("look", QVariant::fromValue(cellLookOf(other)));
    same("its title in the other font");
    root->setProperty("look", QVariant::fromValue(cellLookOf(c.look)));
    same("its title as it was");

    // The appearance turned while it shows.
    kit.services.theme().setAppearance(c.dark ? kit::Theme::Appearance::Light : kit::Theme::Appearance::Dark);
    same("the appearance turned");
    // Off the pixel grid, as a tile in a grid of fractional columns stands.
    for (const double offset : {0.25, 0.5, 0.7}) {
        root->setProperty("offset", offset);
        same(("at " + std::to_string(offset)).c_str());
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(TileHeading, TileHeadingDraws, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A title is cut at the width a Text cuts it at, one point either side of the width it takes, as
// the heading widens and as it narrows again (a text laid out whole is kept while it fits).
TEST(TileHeading, CutsTheTitleAtTheWidthATextDoes) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(800, 100));
    const Look look{"Quarterly planning notes", nullptr, false};
    QQuickItem* root = qml.create(kSideBySide, {{u"look"_s, QVariant::fromValue(cellLookOf(look))}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* heading = root->findChild<QQuickItem*>(u"heading"_s);
    auto* title = root->findChild<QQuickItem*>(u"referenceTitle"_s);
    ASSERT_TRUE(heading && title);
    const int natural = int(std::ceil(title->property("contentWidth").toDouble()));
    std::vector<int> widths;
    for (int width = natural - 12; width <= natural + 2; ++width)
        widths.push_back(width);
    for (int width = natural + 1; width >= natural - 12; --width)
        widths.push_back(width);
    int cut = 0;
    for (const int width : widths) {
        root->setProperty("blockWidth", width);
        const auto [left, right] = blocks(qml.render(), 44);
        const bool truncated = title->property("truncated").toBool();
        EXPECT_EQ(heading->property("truncated").toBool(), truncated) << "at " << width;
        expectSamePictures(left, right, "cut", std::to_string(width).c_str());
        cut += truncated ? 1 : 0;
    }
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, 29);
}

// A heading left no room for its texts (badges take its whole width) draws none of them, where a
// Text of no width would draw its text whole over the badges.
TEST(TileHeading, DrawsNoTextWhereItHasNoRoom) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(800, 100));
    QQuickItem* root =
        qml.create(kSideBySide, {{u"look"_s, QVariant::fromValue(cellLookOf({"Weekly report", "Updated"}))},
                                 {u"blockWidth"_s, 32}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* heading = root->findChild<QQuickItem*>(u"heading"_s);
    ASSERT_TRUE(heading);
    const QImage picture = qml.render();
    EXPECT_TRUE(heading->property("truncated").toBool());
    for (const QRectF& rect : heading->property("textRects").value<QList<QRectF>>())
        EXPECT_EQ(rect.width(), 0);
    // The chip, and nothing past it.
    const QColor background = picture.pixelColor(790, 90);
    EXPECT_NE(picture.pixelColor(412, 22), background);
    for (int x = 432; x < 560; ++x)
        for (int y = 0; y < 44; ++y)
            ASSERT_EQ(picture.pixelColor(x, y), background) << x << ", " << y;
}

// What the heading says it draws: its texts as given, each in the box its glyphs take, the subtitle
// right under the title.
TEST(TileHeading, TellsItsTextsAndWhereTheyAre) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(800, 100));
    const Look look{"A title far too long to fit in this heading", "Subtitle", true};
    QQuickItem* root =
        qml.create(kSideBySide, {{u"look"_s, QVariant::fromValue(cellLookOf(look))}, {u"blockWidth"_s, 200}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* heading = root->findChild<QQuickItem*>(u"heading"_s);
    ASSERT_TRUE(heading);
    qml.render();
    EXPECT_EQ(heading->property("texts").toStringList(),
              (QStringList{u"A title far too long to fit in this heading"_s, u"Subtitle"_s}));
    EXPECT_EQ(tarvik::testing::drawnTexts(heading), heading->property("texts").toStringList());
    const auto rects = heading->property("textRects").value<QList<QRectF>>();
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].left(), 32);
    EXPECT_LE(rects[0].right(), 200);
    EXPECT_GT(rects[0].width(), 150);
    EXPECT_EQ(rects[1].top(), std::ceil(rects[0].bottom()));
    EXPECT_GT(rects[0].top(), 0);
    EXPECT_LE(rects[1].bottom(), 44);

    root->setProperty("look", QVariant::fromValue(cellLookOf({"Short", nullptr, false})));
    EXPECT_EQ(heading->property("texts").toStringList(), QStringList{u"Short"_s});
    EXPECT_EQ(heading->property("textRects").value<QList<QRectF>>().size(), 1);
    EXPECT_FALSE(heading->property("truncated").toBool());
}

// The items under `item`, itself included (the ones a Loader made are its children only as items).
QList<QQuickItem*> itemsUnder(QQuickItem* item) {
    QList<QQuickItem*> out{item};
    for (QQuickItem* child : item->childItems())
        out << itemsUnder(child);
    return out;
}

// A person's cell shows its picture through the image cache over the chip, which shows until the
// picture has loaded.
TEST(TileHeading, APersonsPictureCoversTheChipOnceLoaded) {
    tarvik::testing::FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond(
        "GET", u"/ada.png"_s,
        tarvik::testing::Response::bytes(200, tarvik::testing::solidPng({24, 24}, Qt::red), "image/png"));
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 60));
    CellLook look = cellLookOf({"Ada Lovelace", nullptr, true, "person.fill", "9B59B6"});
    look.avatarUrl = server.url(u"/ada.png"_s).toString();
    QQuickItem* block = qml.create(u"import Tarvik.Scene\nTileTitleBlock { width: 300; height: 40 }"_s,
                                   {{u"look"_s, QVariant::fromValue(look)}});
    ASSERT_TRUE(block) << qml.errors().toStdString();
    QQuickItem* heading = nullptr;
    QQuickItem* picture = nullptr;
    for (QQuickItem* child : itemsUnder(block)) {
        if (child->inherits("tarvik::scene::grid::TileHeading"))
            heading = child;
        if (child->inherits("tarvik::kit::CachedImageView"))
            picture = child;
    }
    ASSERT_TRUE(heading);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->property("url").toUrl(), server.url(u"/ada.png"_s));
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return heading->property("pictureShown").toBool(); }));
    // Faded in: the picture's colour where the chip was.
    EXPECT_TRUE(
        tarvik::testing::waitUntil([&] { return qml.render().pixelColor(12, 20) == QColor(Qt::red); }));

    // A cell with no picture makes none, and draws its chip.
    block->setProperty("look", QVariant::fromValue(cellLookOf({"Weekly report"})));
    EXPECT_FALSE(heading->property("pictureShown").toBool());
    bool anyPicture = false;
    for (QQuickItem* child : itemsUnder(block))
        anyPicture = anyPicture || child->inherits("tarvik::kit::CachedImageView");
    EXPECT_FALSE(anyPicture);
    EXPECT_NE(qml.render().pixelColor(12, 20), QColor(Qt::red));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A block handed cells with more, as many and fewer badges shows each cell's own: the heading tells
// the block how many only when the count changes, and the badges kept for a cell with as many show
// that cell's texts.
TEST(TileHeading, ABlockHandedOtherCellsShowsEachOnesBadges) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(600, 60));
    const auto withBadges = [](const QStringList& texts) {
        CellLook look = cellLookOf({"Weekly report"});
        for (const QString& text : texts)
            look.badges.append(
                cells::WidgetBadgeLook{.icon = {}, .text = text, .pill = true, .colorHex = {}}.toMap());
        return QVariant::fromValue(look);
    };
    QQuickItem* block = qml.create(u"import Tarvik.Scene\nTileTitleBlock { width: 500; height: 40 }"_s,
                                   {{u"look"_s, withBadges({})}});
    ASSERT_TRUE(block) << qml.errors().toStdString();
    QQuickItem* heading = nullptr;
    for (QQuickItem* child : itemsUnder(block))
        if (child->inherits("tarvik::scene::grid::TileHeading"))
            heading = child;
    ASSERT_TRUE(heading);
    QSignalSpy counts(heading, SIGNAL(badgeCountChanged()));
    const struct {
        QStringList badges;
        bool countTold;
    } steps[] = {
        {{u"Open"_s, u"3 due"_s}, true},
        {{u"Closed"_s, u"1 due"_s}, false},
        {{u"Late"_s}, true},
        {{}, true},
        {{}, false},
    };
    for (const auto& step : steps) {
        counts.clear();
        block->setProperty("look", withBadges(step.badges));
        qml.render();
        EXPECT_EQ(counts.size(), step.countTold ? 1 : 0) << step.badges.join(u',').toStdString();
        EXPECT_EQ(heading->property("badgeCount").toInt(), step.badges.size());
        EXPECT_EQ(tarvik::testing::drawnTexts(block), QStringList{u"Weekly report"_s} + step.badges);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A block handed cells whose badges and public-link marks differ only in colour and label shows
// each cell's own: a badge's tint and capsule, and the mark's label and grey, follow the cell.
TEST(TileHeading, ABlockHandedOtherCellsTintsItsBadgesAndLinkMarkForEach) {
    kit::testing::KitFixture kit;
    const QColor grey = kit.services.palette().textTertiary();
    tarvik::testing::QmlHarness qml(QSize(600, 60));
    const struct {
        const char* name;
        std::optional<QString> badgeHex; // none: the badge has no colour of its own
        bool pill;
        bool inSharedLayer;
        const char* linkLabel;
    } steps[] = {
        {"green pill", u"3FB950"_s, true, false, "Public link"},
        {"plain pill", std::nullopt, true, true, "Shared by link"},
        {"red pill", u"D1242F"_s, true, true, "Shared by link"},
        {"red, bare", u"D1242F"_s, false, false, "Public link"},
    };
    const auto lookOf = [](const auto& step) {
        CellLook look = cellLookOf({"Weekly report"});
        look.badges.append(
            cells::WidgetBadgeLook{.icon = {}, .text = u"Due"_s, .pill = step.pill, .colorHex = step.badgeHex}
                .toMap());
        look.shareLinkInSharedLayer = step.inSharedLayer;
        look.shareLinkLabel = QString::fromUtf8(step.linkLabel);
        return QVariant::fromValue(look);
    };
    QQuickItem* block =
        qml.create(u"import Tarvik.Scene\nTileTitleBlock { width: 500; height: 40; linkShared: true }"_s,
                   {{u"look"_s, lookOf(steps[0])}});
    ASSERT_TRUE(block) << qml.errors().toStdString();
    for (const auto& step : steps) {
        block->setProperty("look", lookOf(step));
        qml.render();
        QQuickItem* badge = nullptr;
        QQuickItem* mark = nullptr;
        for (QQuickItem* child : itemsUnder(block)) {
            if (child->property("faint").isValid())
                badge = child;
            if (child->property("inSharedLayer").isValid())
                mark = child;
        }
        ASSERT_TRUE(badge) << step.name;
        ASSERT_TRUE(mark) << step.name;
        const QColor hue = step.badgeHex ? tarvik::kit::hexColor(*step.badgeHex) : grey;
        EXPECT_EQ(badge->property("tint").value<QColor>(), hue) << step.name;
        // Only a pill with a colour of its own sits on a capsule, of that colour faint.
        const bool capsule = step.pill && step.badgeHex;
        EXPECT_EQ(badge->property("capsule").toBool(), capsule) << step.name;
        if (capsule) {
            EXPECT_EQ(badge->property("faint").value<QColor>(), tarvik::kit::withAlpha(hue, 0.12))
                << step.name;
        }
        EXPECT_EQ(mark->property("inSharedLayer").toBool(), step.inSharedLayer) << step.name;
        EXPECT_EQ(mark->property("label").toString(), QString::fromUtf8(step.linkLabel)) << step.name;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A cell read from the members of its JSON object, as the server sends it.
model::Asset cellOf(const std::string& members) {
    const std::string json =
        R"({"id": "a1", "name": "Weekly report", "createdAt": "2026-01-01T00:00:00.000Z")" +
        (members.empty() ? std::string() : ", " + members) + "}";
    const auto handle = widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    EXPECT_TRUE(handle.valid()) << json;
    return handle.valid() ? *handle.asset() : model::Asset{};
}

const QString kHeadingAlone = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Scene
TileHeading {
    property tileCellLook cell
    width: 400
    height: 44
    look: cell
    fontFamily: Theme.fontFamily
    titleColor: TKPalette.textPrimary
    subtitleColor: TKPalette.textTertiary
})"_s;

// The lines a heading draws for a cell, laid out ahead on another thread, are the very lines the
// heading takes from the cache when it is handed the cell: it lays none out itself.
TEST(TileHeading, TheLinesLaidOutAheadForACellAreTheOnesItDraws) {
    struct AheadCase {
        const char* name;
        std::string members;
        model::WidgetSize size;
    };
    const AheadCase cases[] = {
        {"plain", "", model::WidgetSize::small},
        {"documentsOwnTitle", R"("widgetData": {"type": "document", "title": "Minutes", "content": "x"})",
         model::WidgetSize::large},
        {"listTitleAsSubtitle", R"("widgetData": {"type": "list", "items": [], "title": "Open tasks"})",
         model::WidgetSize::small},
        {"subtitleNotShownAtMedium", R"("widgetData": {"type": "list", "items": [], "title": "Open tasks"})",
         model::WidgetSize::medium},
        {"listTitleIsTheName", R"("widgetData": {"type": "list", "items": [], "title": "Weekly report"})",
         model::WidgetSize::small},
        {"tableSheets",
         R"("widgetData": {"type": "table", "headers": ["A"], "rows": [], "sheet_names": ["One", "Two"]})",
         model::WidgetSize::large},
        {"kanbanCounts",
         R"("widgetData": {"type": "kanban", "columns": [{"key": "a", "label": "A", "count": 4, "items": []}]})",
         model::WidgetSize::row},
        {"documentsEmptySubtitle",
         R"("widgetData": {"type": "document", "title": "T", "content": "x", "subtitle": ""})",
         model::WidgetSize::small},
        {"titleTooLongForTheHeading",
         R"("name": "A name far too long to fit in the width this heading has for its title, so cut")",
         model::WidgetSize::small},
    };
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(800, 100));
    widgets::clearLaidLineCache();
    QQuickItem* heading = qml.create(kHeadingAlone, {});
    ASSERT_TRUE(heading) << qml.errors().toStdString();
    const QString family = heading->property("fontFamily").toString();
    ASSERT_FALSE(family.isEmpty());
    EXPECT_EQ(TileHeading::familyTold(), family);
    // This thread draws in the heading's faces once it has drawn a cell with a subtitle and one
    // without (and the cells' chip, which the cache holds from then on).
    for (const char* subtitle : {"Warm", static_cast<const char*>(nullptr)}) {
        CellLook warm = cellLook(cellOf(""), model::WidgetSize::small, {});
        warm.title = u"Warming up"_s;
        if (subtitle)
            warm.subtitle = QString::fromUtf8(subtitle);
        heading->setProperty("cell", QVariant::fromValue(warm));
        qml.render();
    }

    for (const AheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const model::Asset asset = cellOf(c.members);
        const ContentTileLook content = contentTileLook(asset, c.size, kRowUnitHeight, kGridSpacing);
        const QList<widgets::LinesAhead::Line> lines =
            TileHeading::linesOf(asset, content.showsSubtitle, family);
        QList<widgets::ShapedLine> shaped;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            for (const widgets::LinesAhead::Line& line : lines)
                shaped.append(
                    widgets::shapedLine(line.text, widgets::LineFont(line.font.font()), line.elide));
        }));
        worker->start();
        worker->wait();
        for (const widgets::ShapedLine& line : std::as_const(shaped))
            EXPECT_TRUE(widgets::keepShapedLine(line)) << line.text.toStdString();

        const qint64 missesBefore = widgets::laidLineCacheStats().misses;
        heading->setProperty("cell", QVariant::fromValue(cellLook(asset, c.size, content)));
        qml.render();
        QStringList texts;
        for (const widgets::LinesAhead::Line& line : lines)
            texts << line.text;
        EXPECT_EQ(heading->property("texts").toStringList(), texts);
        // A title too long for the heading is cut at its width: that one line is laid out here.
        const bool cut = heading->property("truncated").toBool();
        EXPECT_EQ(widgets::laidLineCacheStats().misses - missesBefore, cut ? 1 : 0);
    }
    widgets::clearLaidLineCache();
}

} // namespace
} // namespace tarvik::scene::grid
