// A scene of 5,000 cells in the program's real window: opening it stays within a sane amount of
// memory (the layer's background once drew an image as large as the whole section).

#include "AppWindowDriver.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The resident size of this process in MiB, from the kernel's status of it; -1 when unknown.
double residentMiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
            return kb.toDouble() / 1024.0;
        }
    }
    return -1;
}

} // namespace

TEST(AppWindowLargeScene, OpeningFiveThousandCellsInTheStripedLayerKeepsMemoryBounded) {
    AppWindowDriver::Options o;
    // Research (not the scene the program opens with) gets Launch plan's layers and the cells.
    o.editSeed = [](boost::json::object& seed) {
        const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        auto& research = *AppWindowDriver::seedScene(seed, u"s-research"_s);
        research["layers"] = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["layers"];
        auto& assets = research["assets"].as_array();
        for (int i = 0; i < 5000; ++i) {
            boost::json::object cell = metric;
            cell["id"] = "a-many-" + std::to_string(i);
            cell["sceneId"] = "s-research";
            cell["name"] = "Metric " + std::to_string(i);
            cell["layerId"] = "l-personal"; // the striped personal layer
            cell["layerSlug"] = "personal";
            assets.push_back(std::move(cell));
        }
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.settle(std::chrono::milliseconds(500));
    const double before = residentMiB();
    ASSERT_GT(before, 0);

    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.waitForItem(
        [](QQuickItem* i) {
            return i->objectName() == u"gridTile"_s && i->parentItem() &&
                   i->parentItem()->property("assetId").toString().startsWith(u"a-many-"_s);
        },
        std::chrono::seconds(30)))
        << "the layer's cells never showed";
    app.settle(std::chrono::milliseconds(1000)); // several frames of the page drawn

    // The cells' records and the tiles near the view take about a hundred MiB; a background drawn as
    // one image of the whole layer took gigabytes.
    const double grown = residentMiB() - before;
    EXPECT_LT(grown, 400.0) << "opening the scene grew the process by " << grown << " MiB";
}
