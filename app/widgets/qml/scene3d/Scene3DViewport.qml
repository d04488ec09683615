import QtQuick
import QtQuick3D
import QtQuick3D.AssetUtils
import Tarvik.Widgets

// The 3-D drawing of a scene view, loaded only once its model file is on disk.
View3D {
    id: root
    property Scene3DWidgetModel scene

    environment: SceneEnvironment {
        backgroundMode: SceneEnvironment.Transparent
        antialiasingMode: SceneEnvironment.MSAA
    }

    Node {
        position: root.scene ? root.scene.target : Qt.vector3d(0, 0, 0)
        eulerRotation.y: root.scene ? root.scene.azimuth : 0
        Node {
            eulerRotation.x: root.scene ? -root.scene.elevation : 0
            PerspectiveCamera {
                z: root.scene ? root.scene.distance : 10
                clipNear: Math.max(0.01, z / 1000)
                clipFar: Math.max(1000, z * 100)
            }
        }
    }

    DirectionalLight { eulerRotation.x: -35; eulerRotation.y: -30; brightness: 1.2 }
    DirectionalLight { eulerRotation.x: 20; eulerRotation.y: 150; brightness: 0.5 }

    RuntimeLoader {
        id: model
        objectName: "modelLoader"
        source: root.scene ? root.scene.localSource : ""
        onStatusChanged: root.report()
        onBoundsChanged: root.report()
    }

    // The loader reads its file while it is made, so its first status comes before any change; its
    // bounds follow once the model is in the scene.
    function report() {
        if (!root.scene)
            return;
        if (model.status === RuntimeLoader.Success)
            root.scene.modelLoaded(model.bounds.minimum, model.bounds.maximum);
        else if (model.status === RuntimeLoader.Error)
            root.scene.modelFailed(model.errorString);
    }
    Component.onCompleted: report()
}
