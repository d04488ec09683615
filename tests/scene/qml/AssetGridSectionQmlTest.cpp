#include "kit/KitFixture.h"
#include "kit/theme/Theme.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/DrawnTexts.h"
#include "support/qml/QmlHarness.h"

#include "model/coding/CodingJSON.h"
#include "widgets/renderer/RendererInputs.h"
#include "widgets/renderer/WidgetAsset.h"
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarvik::scene::grid {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kPage = testing::gridPageQml();

struct SmokeCase {
    const char* name;
    int width;
    bool dark;
    bool selectMode;
    bool loading;
};

void PrintTo(const SmokeCase& c, std::ostream* os) {
    *os << c.name;
}

class GridSmoke : public ::testing::TestWithParam<SmokeCase> {};

// Every tile kind draws in both appearances, at 8 and 4 columns, in select mode and while loading,
// without a QML warning.
TEST_P(GridSmoke, DrawsWithoutWarnings) {
    const SmokeCase& c = GetParam();
    kit::testing::KitFixture kit;
    kit.services.theme().setAppearance(c.dark ? kit::Theme::Appearance::Dark : kit::Theme::Appearance::Light);
    AssetGridSectionModel section;
    section.setSectionTitle(u"Cells"_s);
    WidgetActions actions;
    actions.onAddAsset = [] {};
    actions.onRemoveAsset = [](const model::Asset&) {};
    actions.onReconnect = [](const model::Asset&) {};
    section.setActions(actions);
    section.setIsLoading(c.loading);
    if (!c.loading)
        section.setAssets(testing::gridFixtureCells());
    if (c.selectMode) {
        model::AnchorRef anchor;
        anchor.assetId = u"status"_s;
        section.setAnchors({anchor});
        section.setIsSelectMode(true);
    }

    tarvik::testing::QmlHarness qml(QSize(c.width, 900));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    EXPECT_FALSE(qml.render().isNull());
    if (!c.loading) {
        EXPECT_EQ(section.grid()->columns(), c.width >= 900 ? 8 : 4);
        EXPECT_EQ(section.schedules().size(), 3);
        EXPECT_GT(section.window()->rowCount(), 0);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Looks, GridSmoke,
                         ::testing::Values(SmokeCase{"WideLight", 1100, false, false, false},
                                           SmokeCase{"WideDark", 1100, true, false, false},
                                           SmokeCase{"Narrow", 760, false, false, false},
                                           SmokeCase{"SelectMode", 1100, false, true, false},
                                           SmokeCase{"Loading", 1100, false, false, true},
                                           SmokeCase{"LoadingNarrowDark", 700, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A scene of thousands of cells makes delegates only near the viewport, and scrolling trades the
// ones that leave for the ones that come.
TEST(GridWindowing, DelegatesOnlyNearTheViewport) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(testing::manyGridCells(5000));
    tarvik::testing::QmlHarness qml(QSize(1100, 800));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    EXPECT_TRUE(section.grid()->windowed());
    const int atTop = section.window()->rowCount();
    EXPECT_GT(atTop, 0);
    EXPECT_LT(atTop, 200);
    const QString first = section.window()->ids().first();

    item->setProperty("contentY", 40000);
    qml.settle();
    EXPECT_LT(section.window()->rowCount(), 200);
    EXPECT_FALSE(section.window()->ids().contains(first));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A section held in an item of the page, which can move with the content's height unchanged.
const QString kHeldPage = uR"(import QtQuick
import Tarvik.Scene
Flickable {
    id: scroll
    required property AssetGridSectionModel section
    contentWidth: width
    contentHeight: 60000
    Item {
        objectName: "holder"
        width: scroll.width
        height: content.height
        AssetGridSection { id: content; width: scroll.width; section: scroll.section; scrollArea: scroll }
    }
})"_s;

// The jobs strips of a section: its items that say whether they are on screen and show a cell.
QList<QQuickItem*> jobsStrips(QQuickItem* section) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : section->childItems())
        if (child->property("onScreen").isValid() && child->property("asset").isValid())
            out.append(child);
    return out;
}

// The grid's window and the jobs strips follow the section wherever it moves in the page: scrolled,
// or carried by an item that holds it, with the content's height unchanged.
TEST(GridWindowing, FollowsTheSectionWhereverItMovesInThePage) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    std::vector<model::Asset> cells = testing::gridFixtureCells();
    for (model::Asset& cell : testing::manyGridCells(2000))
        cells.push_back(std::move(cell));
    section.setAssets(cells);
    tarvik::testing::QmlHarness qml(QSize(1100, 800));
    QQuickItem* page = qml.create(kHeldPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(page) << qml.errors().toStdString();
    qml.settle();
    auto* holder = page->findChild<QQuickItem*>(u"holder"_s);
    ASSERT_TRUE(holder);
    const QList<QQuickItem*> strips = jobsStrips(holder->childItems().value(0));
    ASSERT_EQ(strips.size(), 1);
    const auto moveTo = [&](double holderY, double contentY) {
        holder->setY(holderY);
        page->setProperty("contentY", contentY);
        qml.settle();
    };
    // The rows drawn with the grid's top at the view's top, and a scroll further down.
    const WidgetRowBand atTop = section.grid()->band();
    moveTo(0, 20000);
    const WidgetRowBand below = section.grid()->band();
    ASSERT_NE(atTop, below);

    const struct {
        const char* step;
        double holderY;
        double contentY;
        bool topInView; // the grid's top and the strip above it
    } steps[] = {
        {"at the top", 0, 0, true},
        {"scrolled down", 0, 20000, false},
        {"carried down to the view", 20000, 20000, true},
        {"scrolled down again", 20000, 40000, false},
        {"carried down again", 40000, 40000, true},
        {"carried back up", 20000, 40000, false},
    };
    for (const auto& step : steps) {
        moveTo(step.holderY, step.contentY);
        EXPECT_EQ(section.grid()->band(), step.topInView ? atTop : below) << step.step;
        EXPECT_EQ(strips.front()->property("onScreen").toBool(), step.topInView) << step.step;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// Tearing the page down hands no tile a row: the section is not told a new place as the items that
// hold it go.
TEST(GridWindowing, TearingThePageDownHandsNoTileARow) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(testing::manyGridCells(2000));
    int rowsTold = 0;
    {
        tarvik::testing::QmlHarness qml(QSize(1100, 800));
        QQuickItem* page = qml.create(kHeldPage, {{u"section"_s, QVariant::fromValue(&section)}});
        ASSERT_TRUE(page) << qml.errors().toStdString();
        page->setProperty("contentY", 20000);
        qml.settle();
        QObject::connect(section.window(), &QAbstractItemModel::rowsInserted, [&] { ++rowsTold; });
        QObject::connect(section.window(), &QAbstractItemModel::dataChanged, [&] { ++rowsTold; });
    }
    EXPECT_EQ(rowsTold, 0);
}

// The cell a grid delegate stands for, read from its row as its own clicks and drags read it.
QString cellIdOf(const QQuickItem* cell) {
    const auto* row = cell->property("model").value<QObject*>();
    return row ? row->property("assetId").toString() : QString();
}

// The grid's delegates: every item that carries a row and a tile kind.
QList<QQuickItem*> gridCells(QQuickItem* root) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : root->childItems()) {
        if (child->property("tileKind").isValid() && child->property("model").isValid())
            out.append(child);
        else
            out.append(gridCells(child));
    }
    return out;
}

// Scrolling hands the delegates of tiles that left to tiles that came, and each then draws the cell
// it stands for: its tile reads that cell, whatever the delegate drew before.
TEST(GridWindowing, HandedOverDelegatesDrawTheirNewCell) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(testing::manyGridCells(2000));
    tarvik::testing::QmlHarness qml(QSize(1100, 800));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    const QList<QQuickItem*> before = gridCells(item);
    ASSERT_FALSE(before.isEmpty());
    QHash<QQuickItem*, QString> drew;
    for (QQuickItem* cell : before)
        drew.insert(cell, cellIdOf(cell));

    int handedOver = 0;
    int hidden = 0;
    for (double y : {800.0, 1600.0, 2400.0, 1600.0, 9000.0}) {
        item->setProperty("contentY", y);
        qml.settle();
        const QList<QQuickItem*> cells = gridCells(item);
        QStringList shown;
        for (QQuickItem* cell : cells)
            shown.append(cellIdOf(cell));
        QStringList inWindow = section.window()->ids();
        shown.sort();
        inWindow.sort();
        EXPECT_EQ(shown, inWindow) << "at " << y;
        for (QQuickItem* cell : cells) {
            const QString id = cellIdOf(cell);
            if (drew.contains(cell) && drew.value(cell) != id)
                ++handedOver;
            drew.insert(cell, id);
            auto* tile = cell->findChild<QQuickItem*>(u"gridTile"_s);
            ASSERT_TRUE(tile);
            if (!cell->property("tileShown").toBool()) {
                // A hidden cell shows none of its parts that draw or hold something, and takes no
                // pointer.
                ++hidden;
                for (const QQuickItem* part : cell->childItems()) {
                    const bool holds =
                        (part->flags() & QQuickItem::ItemHasContents) || !part->childItems().isEmpty();
                    EXPECT_FALSE(part->isVisible() && holds)
                        << id.toStdString() << " " << part->metaObject()->className();
                }
                for (const QObject* handler : cell->children()) {
                    if (handler->inherits("QQuickPointerHandler")) {
                        EXPECT_FALSE(cell->isVisible() && handler->property("enabled").toBool())
                            << id.toStdString() << " " << handler->metaObject()->className();
                    }
                }
            }
            QObject* drawn = tile->property("item").value<QObject*>();
            if (!cell->property("drawnInFull").toBool() || !drawn)
                continue;
            // Drawn in full, and shown unless a band and more off screen.
            EXPECT_EQ(tile->isVisible(), cell->property("tileShown").toBool()) << id.toStdString();
            // The renderer draws the cell the delegate was handed, taken from the tile's cell.
            const auto inputs = drawn->findChildren<widgets::RendererInputs*>();
            ASSERT_EQ(inputs.size(), 1);
            EXPECT_EQ(inputs.front()->asset().id(), id) << "at " << y;
        }
    }
    EXPECT_GT(handedOver, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// Notes in 2×2 tiles, each with its number in its heading and body.
std::vector<model::Asset> numberedNotes(int count) {
    std::vector<model::Asset> out;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string json = R"({"id": "note-)" + n + R"(", "name": "Note )" + n +
                                 R"(", "createdAt": "2026-01-01T00:00:00.000Z", "type": "tarvik/note",
            "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": )" +
                                 n +
                                 R"(}, "widgetData": {"type": "document", "content": "# Heading of note )" +
                                 n + R"(\n\nThe body of note )" + n + R"(.\n\n- one\n- two"}})";
        out.push_back(model::sharedJSONDecoder().decode<model::Asset>(json));
    }
    return out;
}

// A note tile handed to another note draws that note's text: the blocks it made read the new note's
// rows, none is left with the old note's text.
TEST(GridWindowing, HandedOverNoteTilesDrawTheirNewNote) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(numberedNotes(600));
    tarvik::testing::QmlHarness qml(QSize(1100, 800));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    const QRegularExpression numbered(uR"(of note (\d+))"_s);
    QHash<QQuickItem*, QString> drew;
    int handedOver = 0;
    int checked = 0;
    for (double y : {0.0, 800.0, 1600.0, 2400.0, 1600.0, 9000.0}) {
        item->setProperty("contentY", y);
        qml.settle();
        for (QQuickItem* cell : gridCells(item)) {
            const QString id = cellIdOf(cell);
            if (drew.contains(cell) && drew.value(cell) != id)
                ++handedOver;
            drew.insert(cell, id);
            auto* tile = cell->findChild<QQuickItem*>(u"gridTile"_s);
            ASSERT_TRUE(tile);
            if (!cell->property("drawnInFull").toBool() || !tile->property("item").value<QObject*>() ||
                !tile->isVisible())
                continue;
            const QStringList texts = tarvik::testing::drawnTexts(tile);
            int numberedTexts = 0;
            for (const QString& text : std::as_const(texts)) {
                const auto match = numbered.match(text);
                if (!match.hasMatch())
                    continue;
                ++numberedTexts;
                EXPECT_EQ(match.captured(1).toStdString(), id.mid(5).toStdString())
                    << "at " << y << ": " << text.toStdString();
            }
            EXPECT_EQ(numberedTexts, 2) << id.toStdString() << " at " << y; // its heading and its body
            ++checked;
        }
    }
    EXPECT_GT(handedOver, 0);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A tile being dragged whose delegate is handed to another cell (its own left the window) ends the
// drag; a scroll that hands other delegates over leaves it going.
TEST(GridWindowing, ADragEndsWhenItsDelegateIsHandedAnotherCell) {
    kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(numberedNotes(600));
    tarvik::testing::QmlHarness qml(QSize(1100, 800));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    QPointer<QQuickItem> dragged;
    for (QQuickItem* cell : gridCells(item)) {
        if (cellIdOf(cell) == u"note-0"_s)
            dragged = cell;
    }
    ASSERT_TRUE(dragged);
    auto* body = dragged->property("body").value<QQuickItem*>();
    ASSERT_TRUE(body);
    ASSERT_TRUE(section.startDrag(u"note-0"_s));
    const QPointF press = dragged->mapToScene(QPointF(dragged->width() / 2, dragged->height() / 2));
    QMetaObject::invokeMethod(body, "beginDrag",
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(dragged.data())),
                              Q_ARG(QVariant, QVariant(press)));
    ASSERT_EQ(body->property("draggingCell").value<QQuickItem*>(), dragged.data());

    item->setProperty("contentY", 800);
    qml.settle();
    ASSERT_EQ(cellIdOf(dragged), u"note-0"_s) << "still in the window";
    EXPECT_EQ(body->property("draggingCell").value<QQuickItem*>(), dragged.data());
    EXPECT_EQ(section.draggedAssetIdText(), u"note-0"_s);

    item->setProperty("contentY", 9000);
    qml.settle();
    ASSERT_TRUE(dragged) << "the delegate is kept and handed over";
    ASSERT_NE(cellIdOf(dragged), u"note-0"_s);
    EXPECT_EQ(body->property("draggingCell").value<QQuickItem*>(), nullptr);
    EXPECT_EQ(section.draggedAssetIdText(), QString());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// Where every item under `root` sits in its parent and how large it is, in tree order.
QList<QRectF> itemFrames(const QQuickItem* root) {
    QList<QRectF> out;
    for (QQuickItem* child : root->childItems()) {
        out.append(QRectF(child->position(), child->size()));
        out.append(itemFrames(child));
    }
    return out;
}

// A tile hidden off screen is kept as it is and shown again as it was: nothing in it reads the
// hiding as a part of it going away (a header, a divider, an icon or a footer that takes no room,
// a block of no height), so no part of it moves or is laid out again while it is hidden, and it
// shows the same when it comes back. Every tile kind, a row-sized list with a count, key-value
// rows with icons and a note with a code box.
TEST(GridWindowing, AHiddenTileKeepsItsLayout) {
    kit::testing::KitFixture kit;
    std::vector<model::Asset> cells = testing::gridFixtureCells();
    for (const char* json : {
             R"({"id": "row-list", "name": "Chores", "createdAt": "2026-01-01T00:00:00.000Z",
                 "type": "tarvik/todolist", "viewConfig": {"widgetSize": 4, "widgetRows": 1, "sortOrder": 30},
                 "widgetData": {"type": "list", "totalItems": 12, "items": [{"title": "Water the plants"}]}})",
             R"({"id": "icon-pairs", "name": "Servers", "createdAt": "2026-01-01T00:00:00.000Z",
                 "type": "tarvik/key-value", "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 31},
                 "widgetData": {"type": "key_value", "pairs": [{"key": "Region", "value": "eu-west", "icon": "globe"},
                                                              {"key": "Uptime", "value": "99.9%", "icon": "clock"}]}})",
             R"({"id": "code-note", "name": "Release", "createdAt": "2026-01-01T00:00:00.000Z",
                 "type": "tarvik/note", "viewConfig": {"widgetSize": 4, "widgetRows": 3, "sortOrder": 32},
                 "widgetData": {"type": "document", "content": "Steps:\n\n```sh\nmake release\nmake tag\n```\n\nThen tell the team."}})"})
        cells.push_back(model::sharedJSONDecoder().decode<model::Asset>(std::string(json)));
    AssetGridSectionModel section;
    section.setAssets(cells);
    tarvik::testing::QmlHarness qml(QSize(1100, 2400));
    QQuickItem* item = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    qml.render();

    QHash<QQuickItem*, QList<QRectF>> shown;
    for (QQuickItem* cell : gridCells(item)) {
        auto* tile = cell->findChild<QQuickItem*>(u"gridTile"_s);
        ASSERT_TRUE(tile);
        if (tile->isVisible() && tile->property("item").value<QObject*>())
            shown.insert(cell, itemFrames(cell));
    }
    ASSERT_GE(shown.size(), 20);
    for (QQuickItem* cell : shown.keys())
        cell->setVisible(false);
    qml.render();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        EXPECT_EQ(itemFrames(it.key()), it.value()) << "hidden: " << cellIdOf(it.key()).toStdString();
    for (QQuickItem* cell : shown.keys())
        cell->setVisible(true);
    qml.render();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        EXPECT_EQ(itemFrames(it.key()), it.value()) << "shown again: " << cellIdOf(it.key()).toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The loading tile's light sweep: over the stretch of each pass where the band lies wholly beside
// the card (cut off by its clip), the band holds still, so the window draws nothing for it; the
// moment any of it would lie over the card, it moves. Wide, square and narrow tiles (the band keeps
// its least size on the narrow one).
TEST(GridSkeletonTile, TheSweepHoldsStillOnlyWhileItLiesBesideTheCard) {
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{400, 150}, Size{220, 220}, Size{80, 200}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        kit::testing::KitFixture kit;
        tarvik::testing::QmlHarness qml(QSize(600, 400));
        QQuickItem* tile =
            qml.create(u"import QtQuick\nimport Tarvik.Scene\nItem { GridSkeletonTile { x: 100; "
                       u"y: 100; width: %1; height: %2 } }"_s.arg(size.width)
                           .arg(size.height));
        ASSERT_TRUE(tile) << qml.errors().toStdString();
        tile = tile->childItems().value(0);
        ASSERT_TRUE(tile);
        auto* band = tile->findChild<QQuickItem*>(u"gridSkeletonSweep"_s);
        ASSERT_TRUE(band);
        const qreal enters = tile->property("sweepEnters").toReal();
        const qreal leaves = tile->property("sweepLeaves").toReal();
        const qreal from = tile->property("sweepFrom").toReal();
        const qreal to = tile->property("sweepTo").toReal();
        ASSERT_LE(from, enters);
        ASSERT_LT(enters, leaves);
        ASSERT_LE(leaves, to);

        // Where the band lies, drawn rotated, against the card at each end of the stretch.
        const QRectF card(0, 0, size.width, size.height);
        const auto overCard = [&](qreal x) {
            band->setX(x);
            return band->mapRectToItem(tile, QRectF(0, 0, band->width(), band->height())).intersects(card);
        };
        // A band wider than a narrow card lies over it from the start of the pass.
        EXPECT_EQ(overCard(from), enters == from);
        if (enters > from) {
            EXPECT_FALSE(overCard(enters - 1));
        }
        EXPECT_TRUE(overCard(enters + 1));
        EXPECT_TRUE(overCard(leaves - 1));
        if (leaves < to) {
            EXPECT_FALSE(overCard(leaves + 1));
        }

        // In the window: still before it reaches the card, moving over it.
        qml.destroyRoot();
        tile = qml.create(u"import QtQuick\nimport Tarvik.Scene\nGridSkeletonTile { width: %1; height: %2 }"_s
                              .arg(size.width)
                              .arg(size.height));
        ASSERT_TRUE(tile) << qml.errors().toStdString();
        band = tile->findChild<QQuickItem*>(u"gridSkeletonSweep"_s);
        ASSERT_TRUE(band);
        const qreal resting = band->x();
        EXPECT_LT(resting, enters + 1) << "the band rests over the card";
        const auto lead = std::chrono::milliseconds(qRound(1550 * (enters - from) / (to - from)));
        if (lead > std::chrono::milliseconds(40)) {
            qml.settle(lead / 2);
            EXPECT_EQ(band->x(), resting) << "the band moved beside the card";
        }
        qml.settle(lead + std::chrono::milliseconds(150));
        EXPECT_GE(band->x(), enters) << "the band never reached the card";
        EXPECT_LE(band->x(), leaves);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// With the desktop's wish for less motion the loading card draws no sweep and nothing moves;
// turned on while the band sweeps, it takes the band away at once and stops it.
TEST(GridSkeletonTile, LessMotionDrawsNoSweep) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(600, 400));
    QQuickItem* tile = qml.create(
        u"import QtQuick\nimport Tarvik.Scene\nGridSkeletonTile { width: 80; height: 200; reduceMotion: true }"_s);
    ASSERT_TRUE(tile) << qml.errors().toStdString();
    auto* band = tile->findChild<QQuickItem*>(u"gridSkeletonSweep"_s);
    ASSERT_TRUE(band);
    const qreal resting = band->x();
    qml.settle(std::chrono::milliseconds(400));
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(band->x(), resting) << "the band moved with less motion wished";

    // A narrow card: the band lies over it from the start, so it moves at once.
    tile->setProperty("reduceMotion", false);
    qml.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(band->isVisible());
    EXPECT_NE(band->x(), resting) << "the sweep never started once motion was allowed";
    tile->setProperty("reduceMotion", true);
    EXPECT_FALSE(band->isVisible()) << "the band stayed after less motion was wished";
    const qreal stopped = band->x();
    qml.settle(std::chrono::milliseconds(200));
    EXPECT_EQ(band->x(), stopped);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::scene::grid
