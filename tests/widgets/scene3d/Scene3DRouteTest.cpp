/*
 * Drives a scene_3d cell through AssetWidgetRenderer in QML and checks the Scene3DWidgetModel
 * found beneath it. The first test follows a camera from the cell's JSON into the model and, after
 * a move, back out through the updateViewConfig callback as a map. The second leaves the callback
 * out and expects the same move to pass without a QML warning.
 */
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/scene3d/Scene3DWidgetModel.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// viewConfig is spliced in right after widgetData, so it must be empty or begin with a comma; the
// brace that closes the cell is added behind it.
WidgetAsset sceneCell(const char* viewConfig) {
    const QString json = uR"({"id": "a1", "name": "Chair", "createdAt": "2026-01-01T00:00:00.000Z",
             "widgetData": {"type": "scene_3d", "url": "https://127.0.0.1:1/chair.glb"})"_s +
                         QString::fromUtf8(viewConfig) + u"}"_s;
    return WidgetAsset::fromJson(json.toUtf8());
}

// The renderer starts the 3-D view from the cell's saved camera and saves each camera the user
// moves to into the cell's view configuration, keeping the rest of it.
TEST(Scene3DRoute, TheSavedCameraGoesInAndTheMovedOneComesBack) {
    kit::testing::KitFixture kit;
    const WidgetAsset asset = sceneCell(
        R"(, "viewConfig": {"widgetSize": 4, "widgetRows": 2, "camera3D": {"azimuth": 40, "elevation": 15,
             "distance": 8, "target_x": 1, "target_y": 0, "target_z": 0}})");
    ASSERT_TRUE(asset.valid());

    tarvik::testing::QmlHarness qml(QSize(360, 300));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                  u"property var saved: null; "
                                  u"updateViewConfig: function (a, config) { saved = config } }"_s,
                                  {{u"asset"_s, QVariant::fromValue(asset)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    auto* model = item->findChild<Scene3DWidgetModel*>();
    ASSERT_TRUE(model);
    EXPECT_DOUBLE_EQ(model->azimuth(), 40);
    EXPECT_DOUBLE_EQ(model->distance(), 8);
    EXPECT_EQ(model->target(), QVector3D(1, 0, 0));

    // 40 + 5 gives the 45 expected below. The saved property is read straight after finishMove,
    // with no event loop in between, so the callback has to run inside that call.
    model->orbit(5, 0);
    model->finishMove();
    const QVariantMap saved = item->property("saved").toMap();
    EXPECT_EQ(saved.value(u"widgetSize"_s).toInt(), 4);
    EXPECT_DOUBLE_EQ(saved.value(u"camera3D"_s).toMap().value(u"azimuth"_s).toDouble(), 45);
    // The target goes in as target_x and comes back as targetX, so a reader of the saved map must
    // use the second spelling.
    EXPECT_DOUBLE_EQ(saved.value(u"camera3D"_s).toMap().value(u"targetX"_s).toDouble(), 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(Scene3DRoute, WithoutAHostCallbackMovesAreNotSaved) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(360, 300));
    // This cell has no view configuration either, so the move starts without a saved camera.
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { }"_s,
                                  {{u"asset"_s, QVariant::fromValue(sceneCell(""))}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    auto* model = item->findChild<Scene3DWidgetModel*>();
    ASSERT_TRUE(model);
    model->orbit(5, 0);
    model->finishMove();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
