/*
 * Gives QML the saved camera by converting the cell's whole view configuration to a map and taking
 * its camera3D entry.
 */
#include "widgets/scene3d/SceneCameras.h"

#include "widgets/renderer/AssetRendering.h"

#include <QQmlEngine>

namespace tarvik::widgets {

SceneCameras* SceneCameras::create(QQmlEngine* engine, QJSEngine*) {
    return new SceneCameras(engine);
}

QVariant SceneCameras::initialCamera(const WidgetAsset& asset) const {
    // The tests run in order, each guarding the next access.
    if (!asset.valid() || !asset.asset()->viewConfig || !asset.asset()->viewConfig->camera3D)
        return {};
    return viewConfigMap(*asset.asset()->viewConfig).value(QStringLiteral("camera3D"));
}

} // namespace tarvik::widgets
