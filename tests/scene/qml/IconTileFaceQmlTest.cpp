/*
 * Hands one tile a series of cells and styles and, after each, compares its chip with a reference
 * chip bound to the same fields. Each row of a table writes a style and a cell to the QML root,
 * which both tile and reference are bound to, then checks the drawn properties and counts the
 * signals of the tile's face. The same tile lives through the whole table, so the signals expected
 * of a row depend on the row before it, and the order of the rows matters.
 */
#include "kit/KitFixture.h"
#include "scene/grid/IconTileFace.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QColor>
#include <QQuickItem>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace tarvik::scene::grid {
namespace {

using namespace Qt::Literals::StringLiterals;

// An icon tile beside the kit's chip given the same cell's fields, as the chip reads them.
const QString kTiles = uR"(import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene
Item {
    id: root
    property widgetAsset asset
    property int tileStyle: 0
    width: 300
    height: 120
    AssetTile {
        objectName: "tile"
        width: 120
        height: 110
        asset: root.asset
        tileStyle: root.tileStyle
    }
    AppIconChip {
        objectName: "reference"
        x: 160
        size: 66
        tileStyle: root.tileStyle
        assetType: root.asset.type
        icon: root.asset.icon
        assetColor: root.asset.color
        logoURL: root.asset.chipLogo
        statusState: root.asset.statusState
    }
}
)"_s;

// The view does not own the text and finds its length from the terminating null, so json must be a
// null-terminated string that outlives the call, as the literals below do.
widgets::WidgetAsset cell(const char* json) {
    return widgets::WidgetAsset::fromJson(QByteArrayView(json));
}

// One step of the table: what to write, and which signals the step from the previous row must
// raise. Inserting or moving a row can change the flags of the row that follows it.
struct Handover {
    const char* name;
    widgets::WidgetAsset asset;
    int tileStyle;
    // The parts of the face told, in the order of its signals below.
    bool nameTold, glyphTold, colourTold, logoTold, personTold, dotTold;
};

// A tile handed one cell after another (and a style) draws each cell's name and chip as the kit's
// chip draws them from the cell's fields, and its face tells only the parts that changed.
TEST(IconTileFace, DrawsEachCellItIsHandedAsTheChipDrawsItsFields) {
    // Declared before the harness, so it is destroyed after it.
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(300, 120));
    QQuickItem* root = qml.create(kTiles);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* tile = root->findChild<QQuickItem*>(u"tile"_s);
    auto* reference = root->findChild<QQuickItem*>(u"reference"_s);
    ASSERT_TRUE(tile && reference);
    auto* chip = tile->findChild<QQuickItem*>(u"chip"_s);
    auto* name = tile->findChild<QQuickItem*>(u"name"_s);
    // Looked up by type alone, without an object name.
    auto* face = tile->findChild<IconTileFace*>();
    ASSERT_TRUE(chip && name && face);

    const auto doc = cell(R"({"id": "a", "name": "Budget", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "bench/icon", "icon": "doc.text", "color": "4285F4"})");
    // Differs from doc only in id and name, so going from one to the other must tell the name and
    // nothing else.
    const auto sameLook = cell(R"({"id": "b", "name": "Forecast", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "bench/icon", "icon": "doc.text", "color": "4285F4"})");
    // Too dark for a dark tile: the accent instead, on every style but paper.
    const auto dark = cell(R"({"id": "c", "name": "Forecast", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "bench/icon", "icon": "cart", "color": "1A1A1A"})");
    const auto person = cell(R"({"id": "d", "name": "Ada", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "acme/member", "icon": "person.fill", "color": "1A1A1A"})");
    const auto account = cell(R"({"id": "e", "name": "Billing", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "aws/account", "icon": "server.rack",
        "widgetData": {"type": "status", "state": "down", "message": "Unreachable"}})");
    // The cell has neither icon nor color, and its logo comes from the fields. The logo's host is
    // the local machine, so no outside server is asked for it.
    const auto logo = cell(R"({"id": "f", "name": "Billing", "createdAt": "2026-01-01T00:00:00.000Z",
        "type": "aws/bucket", "fields": {"logo_url": "https://127.0.0.1:1/l.png"}})");
    // For example, the third row keeps the name Forecast from the second, so only glyph and colour
    // are told; the fourth hands over the same cell on style 1, so only the colour is. The last
    // row tells the logo although doc has none, because the logo of the row before has to go.
    const Handover kHandovers[] = {
        {"a plain cell", doc, 0, true, true, true, false, false, false},
        {"another cell drawn alike", sameLook, 0, true, false, false, false, false, false},
        {"a colour too dark for the tile", dark, 0, false, true, true, false, false, false},
        {"paper keeps the dark colour", dark, 1, false, false, true, false, false, false},
        {"a person", person, 1, true, true, false, false, true, false},
        {"an account whose status is known", account, 1, true, true, true, false, true, true},
        {"a logo, no symbol, no colour", logo, 2, false, true, false, true, false, true},
        {"back to the first", doc, 0, true, true, true, true, false, false},
    };
    // The generic parameter lets one helper take any of the face's signals, and the pointer is
    // there because a QSignalSpy cannot be copied.
    const auto spy = [&](auto signal) { return std::make_unique<QSignalSpy>(face, signal); };
    for (const Handover& h : kHandovers) {
        SCOPED_TRACE(h.name);
        // The spies are made anew for each row and before its writes, so they count from zero and
        // miss no signal.
        const auto nameTold = spy(&IconTileFace::nameChanged);
        const auto glyphTold = spy(&IconTileFace::glyphChanged);
        const auto colourTold = spy(&IconTileFace::glyphColorChanged);
        const auto logoTold = spy(&IconTileFace::logoURLChanged);
        const auto personTold = spy(&IconTileFace::isPersonChanged);
        const auto dotTold = spy(&IconTileFace::dotChanged);
        // Style and cell are two writes under the same spies. A part told once for each would
        // count 2 and fail, since the checks below want exactly one signal or none.
        root->setProperty("tileStyle", h.tileStyle);
        root->setProperty("asset", QVariant::fromValue(h.asset));
        qml.render();
        EXPECT_EQ(name->property("text").toString(), h.asset.name());
        // The expected values are read from the reference chip, so the table need not repeat which
        // colour or glyph a cell resolves to.
        for (const char* part : {"glyph", "glyphColor", "logoURL", "isPerson", "dot"})
            EXPECT_EQ(chip->property(part), reference->property(part)) << part;
        EXPECT_EQ(nameTold->size(), h.nameTold ? 1 : 0);
        EXPECT_EQ(glyphTold->size(), h.glyphTold ? 1 : 0);
        EXPECT_EQ(colourTold->size(), h.colourTold ? 1 : 0);
        EXPECT_EQ(logoTold->size(), h.logoTold ? 1 : 0);
        EXPECT_EQ(personTold->size(), h.personTold ? 1 : 0);
        EXPECT_EQ(dotTold->size(), h.dotTold ? 1 : 0);
    }
    // Read after the loop, outside its trace, so a failure here does not name a row.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::scene::grid
