import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// A 3-D scene payload: its glTF model under an orbit camera that starts from the saved camera (or
// one that fits the model); dragging turns it, the wheel zooms, and each finished move is
// reported through `cameraChange`.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property bool fullContent: false
    // A saved camera (model::Camera3DConfig) or nothing.
    property var initialCamera
    signal cameraChange(var camera)
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    Scene3DWidgetModel {
        id: sceneModel
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        fullContent: root.fullContent
        initialCamera: root.initialCamera
        onCameraChange: camera => root.cameraChange(camera)
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.dark ? "#1A1916" : "#ECE8DF"
    }

    // The drawing, by its address: Qt Quick 3D loads with the first model shown, not with the
    // window.
    Loader {
        id: viewport
        anchors.fill: parent
        active: sceneModel.phase === Scene3DWidgetModel.Ready
        Component.onCompleted: setSource(Qt.resolvedUrl("Scene3DViewport.qml"), { scene: sceneModel })
    }

    MediaPlaceholder {
        anchors.fill: parent
        visible: sceneModel.phase === Scene3DWidgetModel.Empty || sceneModel.phase === Scene3DWidgetModel.Failed
        symbol: sceneModel.phase === Scene3DWidgetModel.Failed ? "exclamationmark.triangle" : "cube"
        message: root.size <= WidgetSize.Row ? ""
               : sceneModel.phase === Scene3DWidgetModel.Failed ? sceneModel.errorText : qsTr("No model")
    }

    KitBusyIndicator {
        anchors.centerIn: parent
        running: sceneModel.phase === Scene3DWidgetModel.Loading
        visible: running
        width: 28
        height: 28
    }

    DragHandler {
        id: drag
        target: null
        enabled: sceneModel.phase === Scene3DWidgetModel.Ready
        property point last
        onActiveChanged: {
            last = centroid.position;
            if (!active)
                sceneModel.finishMove();
        }
        onCentroidChanged: {
            if (!active)
                return;
            const p = centroid.position;
            sceneModel.orbit(-(p.x - last.x) * 0.4, (p.y - last.y) * 0.4);
            last = p;
        }
    }
    WheelHandler {
        enabled: sceneModel.phase === Scene3DWidgetModel.Ready
        onWheel: event => {
            sceneModel.zoom(event.angleDelta.y > 0 ? 0.9 : 1.1);
            sceneModel.finishMove();
        }
    }
}
