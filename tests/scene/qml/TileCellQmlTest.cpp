/*
 * Checks that a tile's parts follow the cell item they sit in. TileCell reads the asset and look
 * from the item's properties, and the renderer's inputs and the heading take theirs from TileCell.
 * The test writes new values to the item, counts the signals TileCell tells and reads the result
 * at all three; at the end it cuts the link and shows that the inputs and heading then keep what
 * is written to them.
 */
#include "kit/KitFixture.h"
#include "model/assets/Asset.h"
#include "scene/grid/TileCell.h"
#include "scene/grid/TileHeading.h"
#include "scene/grid/TileLookMap.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/RendererInputs.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::scene::grid {
namespace {

using namespace Qt::Literals::StringLiterals;

// A grid cell item as the grid's model fills it, with the tile's parts following its cell.
const QString kCell = uR"(import QtQuick
import Tarvik.Widgets
import Tarvik.Scene
Item {
    id: cell
    property widgetAsset asset
    property tileCellLook cellLook
    TileCell { id: source; objectName: "source"; item: cell }
    RendererInputs { objectName: "inputs"; source: source }
    TileHeading { objectName: "heading"; source: source; width: 200; height: 40 }
}
)"_s;

// Sets only the id and the link flag, the two things the test reads back; the rest of the asset
// keeps its defaults.
widgets::WidgetAsset assetOf(const char* id, bool linkShared) {
    model::Asset asset;
    asset.id = QString::fromUtf8(id);
    asset.linkShared = linkShared;
    return widgets::WidgetAsset(std::move(asset));
}

// countSummary may be null and then leaves the field at its default; title must not be null.
CellLook lookOf(const char* title, const char* countSummary) {
    CellLook look;
    look.title = QString::fromUtf8(title);
    if (countSummary)
        look.countSummary = QString::fromUtf8(countSummary);
    return look;
}

// A delegate handed one cell after another: the tile's cell, its renderer's inputs and its heading
// take each from the item, the plain values change with it, and nothing is told for what stays.
TEST(TileCell, FollowsTheCellItemsAssetAndLook) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(300, 60));
    QQuickItem* cell = qml.create(kCell);
    ASSERT_TRUE(cell) << qml.errors().toStdString();
    auto* source = cell->findChild<TileCell*>(u"source"_s);
    auto* inputs = cell->findChild<widgets::RendererInputs*>(u"inputs"_s);
    auto* heading = cell->findChild<TileHeading*>(u"heading"_s);
    ASSERT_TRUE(source && inputs && heading);

    // Kept as variables because they are handed over more than once, which the rows for the same
    // cell and for the return to the first need.
    const widgets::WidgetAsset plain = assetOf("a", false);
    const widgets::WidgetAsset shared = assetOf("b", true);
    // The told flags compare a row with the one before it. "Another record drawn alike" goes from
    // id b to id c under an equal look, so the asset is told and the look is not, and linkShared
    // falls back to false.
    const struct {
        const char* name;
        widgets::WidgetAsset asset;
        CellLook look;
        bool assetTold;
        bool lookTold;
        bool linkShared;
        QString countSummary;
    } kHandovers[] = {
        {"a cell with a count", plain, lookOf("Weekly report", "3 items"), true, true, false, u"3 items"_s},
        {"a cell shared by link, no count", shared, lookOf("Plan", nullptr), true, true, true, u""_s},
        {"the same cell again", shared, lookOf("Plan", nullptr), false, false, true, u""_s},
        {"another record drawn alike", assetOf("c", false), lookOf("Plan", nullptr), true, false, false,
         u""_s},
        {"back to the first", plain, lookOf("Weekly report", "3 items"), true, true, false, u"3 items"_s},
    };
    for (const auto& h : kHandovers) {
        SCOPED_TRACE(h.name);
        // Made before the writes and dropped at the end of the row, so each row counts only its
        // own signals.
        QSignalSpy assetTold(source, &widgets::CellSource::assetChanged);
        QSignalSpy lookTold(source, &TileCell::cellLookChanged);
        cell->setProperty("asset", QVariant::fromValue(h.asset));
        cell->setProperty("cellLook", QVariant::fromValue(h.look));
        // Nothing is settled or rendered between the writes and these checks, so the change has to
        // reach all three objects at once, within the property writes.
        EXPECT_EQ(assetTold.size(), h.assetTold ? 1 : 0);
        EXPECT_EQ(lookTold.size(), h.lookTold ? 1 : 0);
        EXPECT_EQ(source->asset().id(), h.asset.id());
        EXPECT_EQ(source->linkShared(), h.linkShared);
        EXPECT_EQ(source->countSummary(), h.countSummary);
        EXPECT_EQ(inputs->asset().id(), h.asset.id());
        EXPECT_EQ(heading->look().title, h.look.title);
    }

    // While they follow the cell, a cell or look written to them is not drawn.
    inputs->setAsset(assetOf("elsewhere", false));
    // The heading's source is still set here, just as the inputs' is.
    heading->setLook(lookOf("Elsewhere", nullptr));
    // Still the values of the last row, a and Weekly report, which come through the source.
    EXPECT_EQ(inputs->asset().id(), u"a"_s);
    EXPECT_EQ(heading->look().title, u"Weekly report"_s);
    // Without it, they take what they are given.
    inputs->setSource(nullptr);
    // From here neither object has a source, though the TileCell itself still follows the item.
    heading->setSource(nullptr);
    // Written again after the source is gone, so the test does not depend on what became of the
    // values written while it was set.
    inputs->setAsset(assetOf("elsewhere", false));
    heading->setLook(lookOf("Elsewhere", nullptr));
    EXPECT_EQ(inputs->asset().id(), u"elsewhere"_s);
    EXPECT_EQ(heading->look().title, u"Elsewhere"_s);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::scene::grid
