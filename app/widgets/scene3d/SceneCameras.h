#pragma once

#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// For the renderer's 3-D route: `SceneCameras.initialCamera(asset)` is the camera saved in the
// cell's view configuration as a map, or null when the cell has no view configuration or no camera.
class SceneCameras : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    explicit SceneCameras(QObject* parent)
        : QObject(parent) {}
    static SceneCameras* create(QQmlEngine* engine, QJSEngine*);
    Q_INVOKABLE QVariant initialCamera(const tarvik::widgets::WidgetAsset& asset) const;
};

} // namespace tarvik::widgets
